#!/usr/bin/env python3
"""The script that writes the starter ingredients from the nutrient table:
what it refuses, and that its check catches a seed that drifted."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest
import zipfile

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'data')
sys.dont_write_bytecode = True
sys.path.insert(0, DATA)
import usda_seed  # noqa: E402


class SeedFolder(unittest.TestCase):
    """A copy of data/ the script works on, so the real files stay untouched."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        shutil.copytree(os.path.join(DATA, 'seed'), os.path.join(self.dir, 'seed'))
        for f in ('usda_map.tsv', 'usda_labels.tsv', 'usda_sr24_extract.tsv', 'usda_sr24_measures.tsv'):
            shutil.copy(os.path.join(DATA, f), self.dir)
        self.saved = {k: getattr(usda_seed, k) for k in ('SEED', 'MAP', 'LABELS', 'EXTRACT', 'MEASURES')}
        usda_seed.SEED = os.path.join(self.dir, 'seed')
        usda_seed.MAP = os.path.join(self.dir, 'usda_map.tsv')
        usda_seed.LABELS = os.path.join(self.dir, 'usda_labels.tsv')
        usda_seed.EXTRACT = os.path.join(self.dir, 'usda_sr24_extract.tsv')
        usda_seed.MEASURES = os.path.join(self.dir, 'usda_sr24_measures.tsv')

    def tearDown(self):
        for k, v in self.saved.items():
            setattr(usda_seed, k, v)
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        with open(self.path(name), encoding='utf-8') as f:
            return f.read()

    def edit(self, name, old, new):
        text = self.read(name)
        self.assertIn(old, text)
        with open(self.path(name), 'w', encoding='utf-8') as f:
            f.write(text.replace(old, new, 1))

    def set_field(self, record, field, value):
        """Sets one field of one ingredient in the seed copy."""
        table = self.path('seed/Table1.tsv')
        comments, header, rows = usda_seed.read_tsv(table)
        row = next(r for r in rows if r[0] == record)
        row[header.index(field)] = value
        with open(table, 'w', encoding='utf-8') as f:
            f.write(usda_seed.tsv_text(comments, header, rows))

    def set_map(self, record, column, value):
        """Sets one column of one record's mapping in the map copy."""
        comments, header, rows = usda_seed.read_tsv(self.path('usda_map.tsv'))
        row = next(r for r in rows if r[0] == record)
        row += [''] * (len(header) - len(row))
        row[header.index(column)] = value
        with open(self.path('usda_map.tsv'), 'w', encoding='utf-8') as f:
            f.write(usda_seed.tsv_text(comments, header, rows))

    def run_script(self, *args):
        err = io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
            code = usda_seed.main(['usda_seed.py', *args])
        return code, err.getvalue()


class Check(SeedFolder):
    def test_shipped_seed_is_what_the_extract_gives(self):
        self.assertEqual(self.run_script('check'), (0, ''))
        # and writing it again changes nothing
        before = self.read('seed/Table1.tsv')
        self.assertEqual(self.run_script('write')[0], 0)
        self.assertEqual(self.read('seed/Table1.tsv'), before)

    def test_a_hand_edit_is_named(self):
        # Record 60 is cheddar: a changed figure, a vitamin or mineral turned
        # to 0, and a container that no longer holds its servings.
        cases = [('Calories', '150', '"Calories" is 150'),
                 ('Copper Percentage', '0', '"Copper Percentage" is 0, the table gives an amount'),
                 ('Can Servings', '12', '12 servings of 28 g')]
        shipped = self.read('seed/Table1.tsv')
        for field, value, message in cases:
            with self.subTest(field=field):
                self.set_field('60', field, value)
                code, err = self.run_script('check')
                self.assertEqual(code, 1)
                self.assertIn('record 60 (Cheese - Cheddar)', err)
                self.assertIn(message, err)
            with open(self.path('seed/Table1.tsv'), 'w', encoding='utf-8') as f:
                f.write(shipped)

    def test_label_figures_whose_container_does_not_hold_their_servings(self):
        # Record 223 is a jarred sauce of label figures: 1/4 cup (61 g) of a
        # 15-oz jar is 7 servings, not 5, even when the label file says so.
        self.edit('usda_labels.tsv', '\t244\t7\n', '\t244\t5\n')
        self.assertEqual(self.run_script('write')[0], 0)
        code, err = self.run_script('check')
        self.assertEqual(code, 1)
        self.assertIn('record 223 (Sauce - Alfredo): 5 servings of 61 g', err)

    def test_the_check_lists_every_filled_figure(self):
        # Whole-wheat spaghetti (98): the table gives no fibre of it; the map
        # fills it from whole-wheat macaroni. The Greek yogurt's label (125)
        # gives no B12: plain nonfat yogurt's, for the same 150 g pot.
        code = None
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
            code = usda_seed.main(['usda_seed.py', 'check'])
        self.assertEqual(code, 0)
        self.assertIn('record 98 (Pasta - Whole Wheat Spaghetti): "Fiber Grams" 4.7 from 20107 Macaroni, whole-wheat, dry',
                      out.getvalue())
        self.assertIn('record 125 (Yogurt - Plain Nonfat Greek): "Vitamin B12 percentage" 38 from 01118 ', out.getvalue())
        # The pesto's label gives no B12: its Parmesan's share of it.
        self.assertIn('record 228 (Sauce - Basil Pesto): "Vitamin B12 percentage" 2 from mixture 50% 02044 Basil, fresh',
                      out.getvalue())

    def test_a_part_above_its_total_fails(self):
        # Cheddar (60), each part made larger than its total by hand.
        shipped = self.read('seed/Table1.tsv')
        for part, total in usda_seed.PARTS.items():
            with self.subTest(part=part):
                self.set_field('60', part, '40')
                code, err = self.run_script('check')
                self.assertEqual(code, 1)
                self.assertIn(f'record 60 (Cheese - Cheddar): "{part}" 40 is above its total "{total}"', err)
            with open(self.path('seed/Table1.tsv'), 'w', encoding='utf-8') as f:
                f.write(shipped)

    def test_a_table_part_above_its_total_is_capped_and_the_map_says_so(self):
        # The table gives whole milk (48) 12.3 g sugars in 11.7 g carbohydrate.
        _, header, rows, derived, _, _ = usda_seed.derive_all()
        out, amounts, _, capped, _ = derived['48']
        self.assertEqual([f for f, *_ in capped], ['Sugars grams'])
        self.assertEqual(out['Sugars grams'], out['Total Carbohydrates grams'])
        self.set_map('48', 'Note', 'whole milk')
        code, err = self.run_script('check')
        self.assertEqual(code, 1)
        self.assertIn('record 48 (Milk - Whole): the table\'s "Sugars grams" is above its total and capped, '
                      'and the map\'s note does not say so', err)

    def test_a_filled_part_takes_its_share_of_the_total_from_the_source(self):
        # Canned coconut milk (207) is filled from raw coconut milk, whose
        # carbohydrate is 60% sugars and 40% fibre: so is the canned one's.
        _, _, _, derived, _, foods = usda_seed.derive_all()
        amounts = derived['207'][1]
        raw = foods['12117']['n']
        for part in ('Sugars grams', 'Fiber Grams'):
            name = next(n for f, n, *_ in usda_seed.FIELDS if f == part)
            self.assertAlmostEqual(amounts[part] / amounts['Total Carbohydrates grams'], raw[name] / raw['Carbs'])

    def test_a_plant_food_holds_nothing_of_an_animal(self):
        # The vegetable broth (214) filled from chicken broth again; cheddar
        # (60) called a plant food.
        cases = [('214', 'Filled from', '06194 Soup, Chicken Broth, canned, ready-to-serve',
                  ['a plant food filled from 06194 Soup, Chicken Broth, canned, ready-to-serve, which holds '
                   'B12 (Cyanocobalamin): not a plant food']),
                 ('60', 'Kind', 'plant', ['a plant food, but it carries 30 mg cholesterol'])]
        shipped = self.read('usda_map.tsv')
        for record, column, value, messages in cases:
            with self.subTest(record=record):
                self.set_map(record, column, value)
                self.assertEqual(self.run_script('write')[0], 0)
                code, err = self.run_script('check')
                self.assertEqual(code, 1)
                for message in messages:
                    self.assertIn(message, err)
            with open(self.path('usda_map.tsv'), 'w', encoding='utf-8') as f:
                f.write(shipped)

    def test_drained_foods_count_the_drained_weight_of_their_can(self):
        # Kidney beans (188) are drained and rinsed: half a cup and a little
        # more of them, three to the 266 g a 15-oz can drains to.
        self.set_field('188', 'Can Servings', '4')
        code, err = self.run_script('check')
        self.assertEqual(code, 1)
        self.assertIn('record 188 (Beans - Kidney, Canned): "Can Servings" is 4, the table gives 3', err)
        self.assertIn('but the 15-oz can holds 266 g', err)

    def test_a_counted_serving_fills_its_container_to_the_nearest_whole(self):
        # Apples (record 51) are counted: 7 medium apples are the nearest
        # whole number in a 3-lb bag, 8 are not.
        self.set_field('51', 'Can Servings', '8')
        code, err = self.run_script('check')
        self.assertEqual(code, 1)
        self.assertIn('record 51 (Fruit - Apple)', err)


class Containers(unittest.TestCase):
    def test_cans_and_jars_hold_their_net_weight_bottles_and_cartons_their_volume(self):
        oz = usda_seed.GRAMS_PER_OZ
        cases = [('24-oz jar', True, 264, 24 * oz),          # a jar of pasta sauce is sold by weight
                 ('14.5-oz can', True, 240, 14.5 * oz),
                 ('16-oz bottle', True, 224, 2 * 224),       # 16 fluid ounces are two cups
                 ('1-quart carton', True, 245, 4 * 245),
                 ('16-oz tub', False, 230, 16 * oz),
                 ('2-lb bag', False, 125, 2 * usda_seed.GRAMS_PER_LB),
                 ('12-oz can of ground coffee', True, 237, None),
                 ('12-pack', True, 246, None)]
        for text, liquid, cup_g, grams in cases:
            with self.subTest(container=text):
                got = usda_seed.container_grams(text, liquid, cup_g)
                if grams is None:
                    self.assertIsNone(got)
                else:
                    self.assertAlmostEqual(got, grams)


class VitaminA(unittest.TestCase):
    def test_a_food_given_in_iu_only_counts_retinol_or_carotene_by_its_group(self):
        # 667 IU: a pizza sauce with a little cheese (group 06) is carotene,
        # salmon (group 15) retinol; the carotenoids, where given, count first.
        cases = [('06152', {'Vitamin A': 667.0, 'Cholesterol': 3.0}, 667 * 0.05),
                 ('15236', {'Vitamin A': 667.0, 'Cholesterol': 55.0}, 667 * 0.3),
                 ('11529', {'Vitamin A': 833.0, 'Beta-carotene': 449.0}, 449 / 12),
                 ('20081', {}, None)]
        for ndb, n, rae in cases:
            with self.subTest(ndb=ndb):
                got = usda_seed.amount_of({'ndb': ndb, 'n': n}, 'RAE', '1')
                if rae is None:
                    self.assertIsNone(got)
                else:
                    self.assertAlmostEqual(got, rae)


class LabelAmounts(unittest.TestCase):
    def test_a_label_figure_is_an_amount_or_a_share_of_the_old_daily_value(self):
        cases = [('Calcium percentage', '46%', 460.0),                  # of the old 1000 mg
                 ('Vitamin D percentage', '24%', 96.0),                 # of the old 400 IU
                 ('Vitamin A percentage', '10% as retinol', 150.0),     # 500 IU of retinol
                 ('Vitamin A percentage', '6% as carotene', 15.0),      # 300 IU of beta-carotene
                 ('Vitamin A percentage', '0%', 0.0),
                 ('Vitamin A percentage', '150 ug', 150.0),
                 ('Calcium percentage', '482 mg', 482.0),
                 ('Sodium Grams', '170', 170.0)]
        for field, text, amount in cases:
            with self.subTest(text=text):
                self.assertAlmostEqual(usda_seed.label_amount('1', field, text), amount)
        refused = [('Vitamin A percentage', '10%', 'must say "as retinol" or "as carotene"'),
                   ('Iron percentage', '10% as retinol', 'only vitamin A'),
                   ('Calcium percentage', '482 ug', 'neither a percentage of the old daily value nor an amount in mg'),
                   ('Sodium Grams', 'some', 'not a number')]
        for field, text, message in refused:
            with self.subTest(text=text):
                with self.assertRaises(usda_seed.Refused) as caught:
                    usda_seed.label_amount('1', field, text)
                self.assertIn(message, str(caught.exception))


class Refusals(SeedFolder):
    def assert_refused(self, message):
        before = self.read('seed/Table1.tsv')
        code, err = self.run_script('write')
        self.assertEqual(code, 1)
        self.assertIn(message, err)
        self.assertEqual(self.read('seed/Table1.tsv'), before)
        self.assertEqual([f for f in os.listdir(self.path('seed')) if f.startswith('.')], [])

    def test_a_food_the_table_lacks(self):
        self.edit('usda_map.tsv', '\n60\t01009\t', '\n60\t99999\t')
        self.assert_refused('record 60: the table has no food 99999')

    def test_a_measure_the_food_does_not_have(self):
        self.edit('usda_map.tsv', '\n51\t09003\tcup, quartered or chopped\tmedium (3" dia)',
                  '\n51\t09003\tcup, quartered or chopped\thuge')
        self.assert_refused('record 51: the table food 09003 has no measure "huge"')

    def test_a_mapping_that_does_not_name_its_food(self):
        for named in ('', 'Cheese, swiss'):
            with self.subTest(named=named):
                self.edit('usda_map.tsv', '\tCheese - Cheddar\tCheese, cheddar\t', f'\tCheese - Cheddar\t{named}\t')
                self.assert_refused(f'record 60: food 01009 is "Cheese, cheddar", the mapping says "{named}"')
                self.edit('usda_map.tsv', f'\tCheese - Cheddar\t{named}\t', '\tCheese - Cheddar\tCheese, cheddar\t')

    def test_a_gap_that_no_food_fills(self):
        # The spaghetti's fibre, when the map names no food to fill it from;
        # a label figure left blank likewise.
        self.edit('usda_map.tsv', '\t20107 Macaroni, whole-wheat, dry; 20080 Wheat flour, whole-grain\t', '\t\t')
        self.assert_refused('record 98: the table food 20124 has no "Fiber Grams" and no food it is filled from gives one')
        self.edit('usda_map.tsv', '\n98\t20124\t\t\t\t\t', '\n98\t20124\t\t\t\t20107 Macaroni, whole-wheat, dry; 20080 Wheat flour, whole-grain\t')
        self.edit('usda_map.tsv', '\t01118 Yogurt, plain, skim milk, 13 grams protein per 8 ounce\t', '\t\t')
        self.assert_refused('record 125: the label gives no "Vitamin B percentage" and no food it is filled from gives one')

    def test_a_fill_food_that_is_not_named_as_the_table_names_it(self):
        self.edit('usda_map.tsv', '20107 Macaroni, whole-wheat, dry', '20107 Macaroni, dry')
        self.assert_refused('record 98: food 20107 is "Macaroni, whole-wheat, dry", the mapping says "Macaroni, dry"')

    def test_a_cup_measure_that_is_not_a_volume(self):
        self.edit('usda_map.tsv', '\n51\t09003\tcup, quartered or chopped\t', '\n51\t09003\tmedium (3" dia)\t')
        self.assert_refused('record 51: the measure "medium (3" dia)" is not a measure of volume')

    def test_a_nutrient_without_its_unit(self):
        self.edit('usda_sr24_extract.tsv', '# unit\tkcal\tg', '# unit\tkcal\t')
        self.assert_refused('the nutrient "Fat" has no unit "g"')

    def test_a_nutrient_without_a_daily_value(self):
        saved = list(usda_seed.FIELDS)
        usda_seed.FIELDS[-1] = usda_seed.FIELDS[-1][:4] + (None,)
        try:
            self.assert_refused('"Copper Percentage" has no daily value')
        finally:
            usda_seed.FIELDS[:] = saved

    def test_map_columns_that_name_what_is_not_there(self):
        cases = [('Kind', 'animal', 'record 60 is of the kind "animal"'),
                 ('Replaced', 'Sugar', 'record 60: "Replaced" names "Sugar", not a figure of the seed'),
                 ('Filled from', '98% 01009 Cheese, cheddar; 1% 01001 Butter, salted',
                  'record 60: a mixture to fill from gives every food its share, and the shares make 100% '
                  '(they make 99%)')]
        for column, value, message in cases:
            with self.subTest(column=column):
                shipped = self.read('usda_map.tsv')
                self.set_map('60', column, value)
                self.assert_refused(message)
                with open(self.path('usda_map.tsv'), 'w', encoding='utf-8') as f:
                    f.write(shipped)

    def test_a_fill_in_proportion_to_figures_that_cannot_scale_it(self):
        # The whey powder's label gives no riboflavin to scale its fills by,
        # and grams of protein do not add to milligrams of sodium.
        cases = [('Riboflavin percentage',
                  'record 35: fills are in proportion to "Riboflavin percentage", which the record does not give'),
                 ('Protein grams, Sodium Grams', 'record 35: fills are in proportion to the sum of Protein grams, '
                  'Sodium Grams, figures in different units')]
        shipped = self.read('usda_map.tsv')
        for value, message in cases:
            with self.subTest(value=value):
                self.set_map('35', 'Fill in proportion to', value)
                self.assert_refused(message)
                with open(self.path('usda_map.tsv'), 'w', encoding='utf-8') as f:
                    f.write(shipped)

    def test_an_unmapped_record(self):
        text = self.read('usda_map.tsv')
        with open(self.path('usda_map.tsv'), 'w', encoding='utf-8') as f:
            f.write('\n'.join(l for l in text.split('\n') if not l.startswith('318\t')))
        self.assert_refused('record 318 (Drink - Lemonade) is not mapped')


class Extract(SeedFolder):
    def make_table(self, foods):
        """A small stand-in for the package's two archives."""
        jar = self.path('sr.jar')
        with zipfile.ZipFile(jar, 'w') as z:
            for ndb, xml in foods.items():
                z.writestr(f'usda_sr24/{ndb}.xml', xml)
        units = ''.join(f'<nutrient name="{n}" unit="{u.replace("ug", "&#181;g")}"/>'
                        for n, u in usda_seed.TABLE_NUTRIENTS)
        nutrients = self.path('nutrients.xml')
        with open(nutrients, 'w', encoding='utf-8') as f:
            f.write(f'<nutrients>{units}</nutrients>')
        return jar, nutrients

    def map_only(self, lines):
        header = '\t'.join(usda_seed.MAP_COLUMNS) + '\n'
        with open(self.path('usda_map.tsv'), 'w', encoding='utf-8') as f:
            f.write(header + ''.join(l + '\n' for l in lines))

    def test_keeps_the_mapped_foods_with_their_measures(self):
        food = ('<food uid="09003" name="Apples, raw, with skin">'
                '<measure amount="1.0" name="slice" grams="28.0"/><measure amount="1.0" name="slice" grams="25.0"/>'
                '<nutrient amount="52.0" name="Energy"/><nutrient amount="0.0" name="Vitamin D"/></food>')
        jar, nutrients = self.make_table({'09003': food, '01001': '<food uid="01001" name="Butter"/>',
                                          '01002': '<food uid="01002" name="Butter, whipped"/>'})
        self.map_only(['51\t09003\t\tslice\t\t01001 Butter\tApple\t\t'])
        self.assertEqual(self.run_script('extract', jar, nutrients), (0, ''))
        extract = self.read('usda_sr24_extract.tsv')
        self.assertIn('Release 24', extract)
        self.assertIn('09003\tApples, raw, with skin\t52\t', extract)
        self.assertIn('01001\tButter\t', extract)  # a food it is filled from
        self.assertNotIn('01002', extract)  # only the foods the map names
        foods = usda_seed.load_extract()
        # the table's "no figure" stays apart from its 0
        self.assertNotIn('Fat', foods['09003']['n'])
        self.assertEqual(foods['09003']['n']['Vitamin D'], 0.0)
        # a name listed twice keeps both weights apart
        self.assertEqual(foods['09003']['measures'], [(1.0, 'slice', 28.0), (1.0, 'slice (2)', 25.0)])

    def test_refuses_a_food_the_table_lacks(self):
        jar, nutrients = self.make_table({})
        self.map_only(['51\t09003\t\t\t\t\tApple\t\t'])
        before = self.read('usda_sr24_extract.tsv')
        code, err = self.run_script('extract', jar, nutrients)
        self.assertEqual(code, 1)
        self.assertIn('record 51: the table has no food 09003', err)
        self.assertEqual(self.read('usda_sr24_extract.tsv'), before)


if __name__ == '__main__':
    unittest.main()
