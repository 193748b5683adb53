#!/usr/bin/env python3
"""Ingredient figures of the starter database, derived from the public table.

Every shipped ingredient (data/seed/Table1.tsv) is mapped in
data/usda_map.tsv to a food of the USDA National Nutrient Database for
Standard Reference, Release 24 (public domain), and to the table's measures
that weigh its serving and its cup. Where that food gives no figure for a
nutrient, the map names the nearest table foods that give it ("Filled
from"). data/usda_sr24_extract.tsv keeps the mapped foods per 100 g and
data/usda_sr24_measures.tsv their household measures, so the seed can be
rebuilt and checked without the table itself. The few packaged foods the
table lacks keep their label figures, with their source, in
data/usda_labels.tsv; what a label does not give (a blank there) comes from
the nearest table food the map names for it.

    usda_seed.py extract [SR24_JAR [NUTRIENTS_XML]]
        refresh the two extract files from the table (by default the files of
        Debian's "cronometer" package, unpacked with dpkg-deb -x into the
        folder given by $CRONOMETER_ROOT, or installed under /usr)
    usda_seed.py write
        write the ingredient figures of Table1.tsv from the extract
    usda_seed.py check
        list the figures filled from another food and the table figures
        capped at their total; exit 1, naming each record, where Table1.tsv
        differs from what "write" would give, where a vitamin or mineral is
        0 although the table gives an amount, where a record's weights
        disagree by more than 5%, where a part (sugars, fibre, saturated
        fat) is above its total, or where a plant food carries cholesterol
        or is filled from a food with cholesterol or B12
    usda_seed.py recipes DATABASE
        copy each recipe's nutrition, as the database builder computed it
        into DATABASE, back into Entree.tsv

Only the standard library is used. Every file is written to a temporary file
and renamed over the old one, so a refused run leaves nothing half-written.
"""

import math
import os
import re
import sqlite3
import struct
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = os.path.join(HERE, 'seed')
MAP = os.path.join(HERE, 'usda_map.tsv')
LABELS = os.path.join(HERE, 'usda_labels.tsv')
EXTRACT = os.path.join(HERE, 'usda_sr24_extract.tsv')
MEASURES = os.path.join(HERE, 'usda_sr24_measures.tsv')
RELEASE = 'USDA National Nutrient Database for Standard Reference, Release 24'

GRAMS_PER_OZ = 28.349523125
GRAMS_PER_LB = 453.59237

# The daily values of today's nutrition-facts label (US FDA, 21 CFR 101.9,
# adults and children of 4 years and over). Vitamin A is counted as retinol
# activity equivalents, vitamin D in IU (20 ug = 800 IU), folate as the
# table's total folate.
#
# seed field -> (table nutrient, unit the table must give it in, kind, daily value)
# kind: 'g' grams with one decimal, 'mg' milligrams, 'pct' percent of the daily value.
FIELDS = [
    ('Fat', 'Fat', 'g', 'g', None),
    ('Saturated Fat Grams', 'Saturated', 'g', 'g', None),
    ('Total Carbohydrates grams', 'Carbs', 'g', 'g', None),
    ('Protein grams', 'Protein', 'g', 'g', None),
    ('Fiber Grams', 'Fiber', 'g', 'g', None),
    ('Sugars grams', 'Sugars', 'g', 'g', None),
    ('Cholesterol Grams', 'Cholesterol', 'mg', 'mg', None),
    ('Sodium Grams', 'Sodium', 'mg', 'mg', None),
    ('Potassium Grams', 'Potassium', 'mg', 'mg', None),
    ('Vitamin A percentage', 'RAE', 'ug', 'pct', 900.0),
    ('Vitamin B percentage', 'B6 (Pyridoxine)', 'mg', 'pct', 1.7),
    ('Vitamin B12 percentage', 'B12 (Cyanocobalamin)', 'ug', 'pct', 2.4),
    ('Vitamin C percentage', 'Vitamin C', 'mg', 'pct', 90.0),
    ('Vitamin D percentage', 'Vitamin D', 'IU', 'pct', 800.0),
    ('Calcium percentage', 'Calcium', 'mg', 'pct', 1300.0),
    ('Folate percentage', 'Folate', 'ug', 'pct', 400.0),
    ('Iron percentage', 'Iron', 'mg', 'pct', 18.0),
    ('Riboflavin percentage', 'B2 (Riboflavin)', 'mg', 'pct', 1.3),
    ('Zinc Percentage', 'Zinc', 'mg', 'pct', 11.0),
    ('Magnesium Percentage', 'Magnesium', 'mg', 'pct', 420.0),
    ('Thiamin Percentage', 'B1 (Thiamine)', 'mg', 'pct', 1.2),
    ('Niacin Percentage', 'B3 (Niacin)', 'mg', 'pct', 16.0),
    ('Phosporous Percentage', 'Phosphorus', 'mg', 'pct', 1250.0),
    ('Copper Percentage', 'Copper', 'mg', 'pct', 0.9),
]
# The parts of a total: none may be above it.
PARTS = {'Saturated Fat Grams': 'Fat', 'Fiber Grams': 'Total Carbohydrates grams',
         'Sugars grams': 'Total Carbohydrates grams'}
# The daily values of the label before its 2016 revision. A label printed
# then gives its vitamins and minerals only as percentages of these (vitamin
# A of 5000 IU, vitamin D of 400 IU): usda_labels.tsv writes such a figure
# as "46%", and it is turned into an amount through the old daily value.
OLD_DAILY_VALUES = {
    'Vitamin A percentage': 5000.0, 'Vitamin B percentage': 2.0, 'Vitamin B12 percentage': 6.0,
    'Vitamin C percentage': 60.0, 'Vitamin D percentage': 400.0, 'Calcium percentage': 1000.0,
    'Folate percentage': 400.0, 'Iron percentage': 18.0, 'Riboflavin percentage': 1.7,
    'Zinc Percentage': 15.0, 'Magnesium Percentage': 400.0, 'Thiamin Percentage': 1.5,
    'Niacin Percentage': 20.0, 'Phosporous Percentage': 1000.0, 'Copper Percentage': 2.0}
# ug RAE in one IU of vitamin A, as retinol or as beta-carotene.
IU_OF_VITAMIN_A = {'retinol': 0.3, 'carotene': 0.05}
# Vitamin A activity: retinol plus the provitamin carotenoids (ug RAE).
RAE_PARTS = [('Retinol', 1.0), ('Beta-carotene', 1 / 12), ('Alpha-carotene', 1 / 24),
             ('Beta-cryptoxanthin', 1 / 24)]
# The table's food groups (the first two digits of an NDB number) of animal
# foods: dairy and egg, poultry, sausages and luncheon meats, pork, beef, fish
# and shellfish, lamb, veal and game.
ANIMAL_GROUPS = {'01', '05', '07', '10', '13', '15', '17'}
# Every nutrient the extract keeps, with the unit it must have.
TABLE_NUTRIENTS = [('Energy', 'kcal')] + [(n, u) for _, n, u, _, _ in FIELDS if n != 'RAE'] + \
    [(n, 'ug') for n, _ in RAE_PARTS] + [('Vitamin A', 'IU')]
FIELD_NAMES = [f for f, *_ in FIELDS]
# seed field -> (table nutrient, its unit)
TABLE_NUTRIENT = {f: (n, u) for f, n, u, *_ in FIELDS}
MINERALS_AND_VITAMINS = ['Sodium Grams', 'Potassium Grams'] + [f for f, _, _, k, _ in FIELDS if k == 'pct']
WRITTEN = ['Calories', 'Calories from Fat'] + [f for f, *_ in FIELDS] + ['cup to g', 'Can Servings']

VOLUME_WORDS = [(r'(cups?)\b', 1.0), (r'(tbsp|tablespoons?)\b', 1 / 16), (r'(tsp|teaspoons?)\b', 1 / 48),
                (r'(fl oz|fluid ounces?)\b', 1 / 8)]


class Refused(Exception):
    pass


# ---------------------------------------------------------------- files

def read_tsv(path):
    """(comment lines, header, rows as lists) of a tab-separated file."""
    comments, header, rows = [], None, []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if header is None and (line.startswith('#') or not line):
                comments.append(line)
            elif header is None:
                header = line.split('\t')
            elif line and not line.startswith('#'):
                rows.append(line.split('\t'))
    if header is None:
        raise Refused(f'{os.path.basename(path)}: no header line')
    return comments, header, rows


def write_atomically(path, text):
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path), prefix='.' + os.path.basename(path))
    try:
        with os.fdopen(fd, 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)
        os.chmod(tmp, os.stat(path).st_mode & 0o777 if os.path.exists(path) else 0o644)
        os.replace(tmp, path)
    except BaseException:
        os.unlink(tmp)
        raise


def tsv_text(comments, header, rows):
    return ''.join(c + '\n' for c in comments) + '\t'.join(header) + '\n' + ''.join('\t'.join(r) + '\n' for r in rows)


def number(text):
    return f'{text:.10g}' if isinstance(text, float) else text


def single_text(value):
    """The shortest text that reads back as the same 32-bit float."""
    want = struct.pack('<f', value)
    for digits in range(1, 10):
        text = f'{value:.{digits}g}'
        if struct.pack('<f', float(text)) == want:
            return number(float(text))
    return repr(value)


def fmt(value, decimals, keep_small=False):
    """A figure with at most `decimals` decimals. With keep_small, a positive
    amount too small for them keeps two significant digits, so that a vitamin
    or mineral the food has does not read as 0."""
    if value <= 0:
        return '0'
    if round(value, decimals) == 0 and not keep_small:
        return '0'
    if round(value, decimals) == 0:
        decimals = 1 - int(math.floor(math.log10(value)))
    text = f'{round(value, decimals):.{decimals}f}'
    return text.rstrip('0').rstrip('.') if '.' in text else text


# ---------------------------------------------------------------- inputs

MAP_COLUMNS = ['ID', 'NDB', 'Cup measure', 'Serving measure', 'Edible share', 'Filled from', 'Record',
               'Table food', 'Note', 'Kind', 'Replaced', 'Fill in proportion to']
KINDS = ('', 'plant')


def load_map():
    _, header, rows = read_tsv(MAP)
    need = MAP_COLUMNS
    if header[:len(need)] != need:
        raise Refused(f'usda_map.tsv: the header must be {need}')
    out = {}
    for r in rows:
        r = r + [''] * (len(need) - len(r))
        m = dict(zip(need, r))
        if m['ID'] in out:
            raise Refused(f'usda_map.tsv: record {m["ID"]} is mapped twice')
        if m['Kind'] not in KINDS:
            raise Refused(f'usda_map.tsv: record {m["ID"]} is of the kind "{m["Kind"]}", not one of {KINDS}')
        for column in ('Replaced', 'Fill in proportion to'):
            for f in field_list(m[column]):
                if f not in FIELD_NAMES:
                    raise Refused(f'usda_map.tsv: record {m["ID"]}: "{column}" names "{f}", not a figure of the seed')
        out[m['ID']] = m
    return out


def field_list(text):
    """The seed fields a map column names, separated by ", "."""
    return [f.strip() for f in text.split(',') if f.strip()]


def load_labels():
    _, header, rows = read_tsv(LABELS)
    return {r[0]: dict(zip(header, r + [''] * (len(header) - len(r)))) for r in rows}


FILL_PART = re.compile(r'(?:(\d+(?:\.\d+)?)% )?(\d{5}) (.*)')


def fill_parts(m):
    """The entries of "Filled from": "NDB name", separated by "; " (a food's
    name may hold "; " itself, an NDB number never follows it there), each
    as (share in % or None, NDB, name). Entries with a share ("50% NDB
    name") make one mixture of those foods in those shares."""
    out = []
    for p in re.split(r';\s*(?=(?:\d+(?:\.\d+)?% )?\d{5} )', m['Filled from']):
        if p.strip():
            entry = FILL_PART.fullmatch(p.strip())
            if not entry:
                raise Refused(f'record {m["ID"]}: "Filled from" names "{p.strip()}", not "NDB name"')
            share, ndb, name = entry.groups()
            out.append((float(share) if share else None, ndb, name))
    return out


def referenced_foods(m):
    """The NDB numbers a mapping names: its food, the foods it is filled
    from, and the food whose measure gives its edible share."""
    out = [m['NDB']] if m['NDB'] != 'label' else []
    out += [ndb for _, ndb, _ in fill_parts(m)]
    other = re.match(r'(\d{5}) ', m['Edible share'])
    return out + ([other.group(1)] if other else [])


def load_extract():
    comments, header, rows = read_tsv(EXTRACT)
    units = {}
    for c in comments:
        if c.startswith('# unit\t'):
            parts = c.split('\t')[1:]
            units = dict(zip(header[2:], parts))
    foods = {}
    for r in rows:
        foods[r[0]] = {'name': r[1], 'n': {k: float(v) for k, v in zip(header[2:], r[2:]) if v != ''},
                       'measures': []}
    _, _, mrows = read_tsv(MEASURES)
    for ndb, amount, name, grams in mrows:
        if ndb in foods:
            foods[ndb]['measures'].append((float(amount), name, float(grams)))
    for name, unit in TABLE_NUTRIENTS:
        if units.get(name) != unit:
            raise Refused(f'usda_sr24_extract.tsv: the nutrient "{name}" has no unit "{unit}" '
                          f'(it has {units.get(name)!r})')
    return foods


# ---------------------------------------------------------------- derivation

def measure(food, name, rid):
    for amount, n, grams in food['measures']:
        if n == name:
            return amount, grams
    raise Refused(f'record {rid}: the table food {food["ndb"]} has no measure "{name}"')


def grams_per_cup(food, name, rid):
    """Grams in one cup from a volume measure of the food, or a stated weight
    written as "= N g"."""
    stated = re.fullmatch(r'=\s*([\d.]+)\s*g', name)
    if stated:
        return float(stated.group(1))
    amount, grams = measure(food, name, rid)
    # "cup, chopped", "tbsp", "serving 1/2 cup", "1 cup 8 fl oz", ...
    lead = re.match(r'(?:serving\s+)?(?:(\d+)/(\d+)\s+|(\d+(?:\.\d+)?)\s+)?', name)
    count = 1.0
    if lead.group(1):
        count = int(lead.group(1)) / int(lead.group(2))
    elif lead.group(3):
        count = float(lead.group(3))
    rest = name[lead.end():]
    for rx, cups in VOLUME_WORDS:
        if re.match(rx, rest):
            return grams / amount / count / cups
    raise Refused(f'record {rid}: the measure "{name}" is not a measure of volume')


def container_grams(text, liquid, cup_g):
    """The weight of a container named like "16-oz bag" or "1-gallon jug", or None
    where it is counted ("12-pack") or holds what the serving is made from."""
    pack = re.match(r'([\d.]+)-oz (\d+)-pack\b', text)  # "5.3-oz 4-pack": four pots of 5.3 oz
    if pack:
        return float(pack.group(1)) * GRAMS_PER_OZ * int(pack.group(2))
    m = re.match(r'([\d.]+)-(oz|lb|gallon|quart|pint)\b', text)
    if not m or ' of ' in text:  # "12-oz can of ground coffee" holds what the serving is made from
        return None
    size, unit = float(m.group(1)), m.group(2)
    fluid = liquid and cup_g > 0
    if unit == 'lb':
        return size * GRAMS_PER_LB
    if unit == 'oz':
        # Cans and jars are sold by net weight (a 24-oz jar of pasta sauce
        # holds 680 g); bottles and cartons of a liquid by volume.
        by_weight = re.match(r'[\d.]+-oz (can|jar)\b', text)
        return size / 8 * cup_g if fluid and not by_weight else size * GRAMS_PER_OZ
    cups = {'gallon': 16, 'quart': 4, 'pint': 2}[unit]
    return size * cups * cup_g if cup_g > 0 else None


def serving_grams(rec, cup_g, unit_g, rid):
    size = float(rec['Serving Size'])
    unit = rec['Serving Measurement']
    liquid = rec['Liquid'] == '-1'
    by_volume = {'cup': 1.0, 'Tbs': 1 / 16, 'tsp': 1 / 48}
    if unit in by_volume or (unit == 'oz' and liquid):
        if cup_g <= 0:
            raise Refused(f'record {rid}: a serving in {unit} needs a cup measure')
        return size * cup_g * (by_volume[unit] if unit in by_volume else 1 / 8)
    if unit == 'oz':
        return size * GRAMS_PER_OZ
    if unit == 'lb':
        return size * GRAMS_PER_LB
    if unit == 'Unit':
        if unit_g is None:
            raise Refused(f'record {rid}: a counted serving needs the measure of one unit')
        return size * unit_g
    raise Refused(f'record {rid}: unknown serving unit "{unit}"')


def amount_of(food, name, rid):
    """The table's amount per 100 g, or None where the table has no figure
    (of a mixture: its parts' amounts in their shares, where each gives one)."""
    if 'parts' in food:
        amounts = [(share, amount_of(f, name, rid)) for share, f in food['parts']]
        return None if any(v is None for _, v in amounts) else sum(share * v for share, v in amounts)
    if name == 'RAE':
        parts = [(food['n'].get(n), f) for n, f in RAE_PARTS]
        if all(v is None for v, _ in parts):
            # A food the table gives in IU only: 1 IU is 0.3 ug of retinol in
            # a food of the table's animal groups, or 0.6 ug of beta-carotene
            # (0.05 ug RAE) in the others (a pizza sauce's few mg of
            # cholesterol from cheese do not make its tomatoes retinol).
            iu = food['n'].get('Vitamin A')
            if iu is None:
                return None
            return iu * (0.3 if food['ndb'][:2] in ANIMAL_GROUPS else 0.05)
        return sum((v or 0) * f for v, f in parts)
    return food['n'].get(name)


def table_food(foods, ndb, name, rid):
    food = foods.get(ndb)
    if food is None:
        raise Refused(f'record {rid}: the table has no food {ndb}')
    if name is not None and name != food['name']:
        raise Refused(f'record {rid}: food {ndb} is "{food["name"]}", the mapping says "{name}"')
    return dict(food, ndb=ndb)


def fill_foods(m, foods, rid):
    """The foods of "Filled from" ("NDB name; NDB name"), in the order they
    are tried; where the entries give shares, the one mixture they make."""
    parts = fill_parts(m)
    shares = [share for share, _, _ in parts]
    if all(share is None for share in shares):
        return [table_food(foods, ndb, name, rid) for _, ndb, name in parts]
    if None in shares or abs(sum(shares) - 100) > 1e-6:
        raise Refused(f'record {rid}: a mixture to fill from gives every food its share, '
                      f'and the shares make 100% (they make {sum(s or 0 for s in shares):g}%)')
    mixture = [(share / 100, table_food(foods, ndb, name, rid)) for share, ndb, name in parts]
    return [{'ndb': 'mixture', 'name': ' + '.join(f'{share:g}% {ndb} {name}' for share, ndb, name in parts),
             'n': {}, 'measures': [], 'parts': mixture}]


def foods_of(fill):
    """The table foods a fill food is: itself, or the parts of a mixture."""
    return [f for _, f in fill['parts']] if 'parts' in fill else [fill]


def unit_grams(m, food, rid):
    """The weight of one counted unit: "= N g", or a measure of the food."""
    if not m['Serving measure']:
        return None
    stated = re.fullmatch(r'=\s*([\d.]+)\s*g', m['Serving measure'])
    if stated:
        return float(stated.group(1))
    if food is None:
        raise Refused(f'record {rid}: label figures weigh a counted unit only as "= N g"')
    amount, grams = measure(food, m['Serving measure'], rid)
    return grams / amount


def edible_share(m, rec, food, foods, cup_g, rid):
    """The part of the purchase that is eaten: a number, or a measure (of
    the food, or of another named "NDB measure") weighing what a container
    holds of it, such as the drained solids of a can."""
    text = m['Edible share']
    if not text:
        return 1.0
    try:
        return float(text)
    except ValueError:
        pass
    other = re.match(r'(\d{5}) (.+)', text)
    source, name = (table_food(foods, other.group(1), None, rid), other.group(2)) if other else (food, text)
    if source is None:
        raise Refused(f'record {rid}: an edible share of label figures must be a number')
    amount, grams = measure(source, name, rid)
    whole = container_grams(rec['Container type'], rec['Liquid'] == '-1', cup_g)
    if not whole:
        raise Refused(f'record {rid}: the edible share "{text}" needs a container of known weight')
    return grams / amount / whole


def label_amount(rid, field, text):
    """The amount per serving of a label figure, in the table's unit (ug RAE
    for vitamin A): grams or milligrams as given, and a vitamin or mineral
    as an amount ("2.5 ug") or as the label's percentage of the old daily
    value ("46%"; vitamin A says whether it is retinol or carotene: "10%
    as retinol")."""
    _, name, unit, kind, _ = next(x for x in FIELDS if x[0] == field)
    if kind != 'pct':
        try:
            return float(text)
        except ValueError:
            raise Refused(f'record {rid}: usda_labels.tsv gives "{field}" as "{text}", not a number')
    pct = re.fullmatch(r'(\d+(?:\.\d+)?)%(?: as (retinol|carotene))?', text)
    if pct:
        amount = float(pct.group(1)) / 100 * OLD_DAILY_VALUES[field]
        if field != 'Vitamin A percentage':
            if pct.group(2):
                raise Refused(f'record {rid}: usda_labels.tsv: only vitamin A is "as retinol" or "as carotene"')
            return amount
        if amount and not pct.group(2):
            raise Refused(f'record {rid}: usda_labels.tsv: vitamin A in IU must say "as retinol" or "as carotene"')
        return amount * IU_OF_VITAMIN_A.get(pct.group(2), 0.0)
    given = re.fullmatch(r'(\d+(?:\.\d+)?) (\S+)', text)
    if given and given.group(2) == ('ug' if name == 'RAE' else unit):
        return float(given.group(1))
    raise Refused(f'record {rid}: usda_labels.tsv gives "{field}" as "{text}": neither a percentage of the '
                  f'old daily value nor an amount in {"ug" if name == "RAE" else unit}')


def derive(rid, rec, m, foods, labels):
    """The written fields of one record as text; the amounts (per serving,
    None = no figure) of its figures; the figures filled from another food,
    as (field, text, NDB, food name); the table figures capped at their
    total, as (field, figure, total); and its edible share.

    A figure the food does not give (or the map replaces) comes from the
    first food of "Filled from" that gives it: a part (sugars, fibre,
    saturated fat) as the share of its total that it is in that food, any
    other per gram, or in proportion to the figures the map names ("Fill
    in proportion to"), those of the food against those of the record."""
    liquid = rec['Liquid'] == '-1'
    fills = fill_foods(m, foods, rid)
    replaced = set(field_list(m['Replaced']))
    out, amounts, filled, capped = {}, {}, [], []
    if m['NDB'] == 'label':
        lab = labels.get(rid)
        if lab is None:
            raise Refused(f'record {rid}: mapped to label figures, but usda_labels.tsv has none')
        for f in ['Calories', 'Calories from Fat', 'cup to g', 'Can Servings']:
            if not lab.get(f):
                raise Refused(f'record {rid}: usda_labels.tsv lacks "{f}"')
            out[f] = lab[f]
        if replaced:
            raise Refused(f'record {rid}: label figures are the label\'s own; the map replaces none of them')
        food, cup_g = None, float(lab['cup to g'])
        given = {f for f in FIELD_NAMES if lab.get(f, '') != ''}  # blank: the label does not give it
    else:
        food = table_food(foods, m['NDB'], m['Table food'], rid)
        cup_g = grams_per_cup(food, m['Cup measure'], rid) if m['Cup measure'] else 0.0
        given = set()
    grams = None
    if food is not None or len(given) < len(FIELDS):
        grams = serving_grams(rec, cup_g, unit_grams(m, food, rid), rid)

    def per_serving(f, name):
        v = amount_of(f, name, rid)
        return None if v is None else v * grams / 100

    if food is not None:
        energy = per_serving(food, 'Energy')
        if energy is None:
            raise Refused(f'record {rid}: the table food {m["NDB"]} has no energy figure')
        out['Calories'] = fmt(energy, 0)

    # The record's own figures: the label's, or the table food's.
    for field, name, unit, kind, dv in FIELDS:
        if kind == 'pct' and not dv:
            raise Refused(f'record {rid}: "{field}" has no daily value')
        if field in given:
            amounts[field] = label_amount(rid, field, labels[rid][field])
        elif food is not None and field not in replaced:
            amounts[field] = per_serving(food, name)
            total = PARTS.get(field)
            if total and amounts[field] is not None and amounts[total] is not None \
                    and amounts[field] > amounts[total]:
                capped.append((field, amounts[field], amounts[total]))
                amounts[field] = amounts[total]
        else:
            amounts[field] = None

    proportion = field_list(m['Fill in proportion to'])
    for f in proportion:
        if amounts[f] is None:
            raise Refused(f'record {rid}: fills are in proportion to "{f}", which the record does not give')
    if len({TABLE_NUTRIENT[f][1] for f in proportion}) > 1:
        raise Refused(f'record {rid}: fills are in proportion to the sum of {", ".join(proportion)}, '
                      f'figures in different units')

    def scale(source):
        """What the record holds of the source food, against the same weight
        of it: the sum of the figures the map names, the record's against the food's."""
        if not proportion:
            return 1.0
        theirs = [per_serving(source, TABLE_NUTRIENT[f][0]) for f in proportion]
        if any(v is None for v in theirs) or not sum(theirs):
            raise Refused(f'record {rid}: the food {source["ndb"]} it is filled from gives no '
                          f'{", ".join(proportion)} to be in proportion to')
        return sum(amounts[f] for f in proportion) / sum(theirs)

    for field, name, unit, kind, dv in FIELDS:
        v, source = amounts[field], None
        if v is None:
            total = PARTS.get(field)
            for f in fills:
                part = amount_of(f, name, rid)
                whole = amount_of(f, TABLE_NUTRIENT[total][0], rid) if total else None
                if part is None or (total and whole is None):
                    continue
                source = f
                if total:
                    v = amounts[total] * (min(1.0, part / whole) if whole > 0 else 0.0)
                else:
                    v = per_serving(f, name) * scale(f)
                break
            if source is None:
                what = 'the label gives no' if food is None else f'the table food {m["NDB"]} has no'
                raise Refused(f'record {rid}: {what} "{field}" and no food it is filled from gives one')
            amounts[field] = v
        if field in given and kind != 'pct':
            out[field] = labels[rid][field]
        elif kind == 'pct':
            out[field] = fmt(100 * v / dv, 0, keep_small=True)
        else:
            out[field] = fmt(v, 1 if kind == 'g' else 0, keep_small=field in MINERALS_AND_VITAMINS)
        if source is not None:
            filled.append((field, out[field], source['ndb'], source['name']))
    if food is None:
        share = edible_share(m, rec, None, foods, cup_g, rid)
        return out, amounts, filled, capped, share
    # 9 kcal to the gram of fat, as the label counts; the table's own energy
    # uses the food's specific factor (8.8 for oils), so never more than the whole.
    out['Calories from Fat'] = str(min(int(out['Calories']), int(fmt(9 * float(out['Fat']), 0))))
    out['cup to g'] = fmt(cup_g, 0) if cup_g else rec['cup to g']
    share = edible_share(m, rec, food, foods, cup_g, rid)
    whole = container_grams(rec['Container type'], liquid, cup_g)
    out['Can Servings'] = str(max(1, round(whole * share / grams))) if whole else rec['Can Servings']
    return out, amounts, filled, capped, share


def seed_rows():
    comments, header, rows = read_tsv(os.path.join(SEED, 'Table1.tsv'))
    return comments, header, rows


def derive_all():
    mapping, labels, foods = load_map(), load_labels(), load_extract()
    comments, header, rows = seed_rows()
    derived = {}
    for r in rows:
        rec = dict(zip(header, r))
        rid = rec['ID']
        if rid not in mapping:
            raise Refused(f'record {rid} ({rec["Name"]}) is not mapped in usda_map.tsv')
        derived[rid] = derive(rid, rec, mapping[rid], foods, labels)
    for rid in mapping:
        if rid not in derived:
            raise Refused(f'usda_map.tsv maps record {rid}, which the seed does not have')
    return comments, header, rows, derived, mapping, foods


# ---------------------------------------------------------------- commands

def cmd_write():
    comments, header, rows, derived, _, _ = derive_all()
    for r in rows:
        out = derived[r[0]][0]
        for f, v in out.items():
            r[header.index(f)] = v
    write_atomically(os.path.join(SEED, 'Table1.tsv'), tsv_text(comments, header, rows))
    print(f'Table1.tsv: {len(rows)} ingredients written from {os.path.basename(EXTRACT)}')


def weight_faults(rec, out, m, foods, share):
    faults = []
    liquid = rec['Liquid'] == '-1'
    cup_g = float(out['cup to g'])
    food = foods[m['NDB']] if m['NDB'] != 'label' else None
    unit_g = unit_grams(m, food, rec['ID'])
    unit = rec['Serving Measurement']
    if food is None and ((unit == 'Unit' and unit_g is None) or
                         (cup_g <= 0 and (liquid or unit not in ('oz', 'lb', 'Unit')))):
        return faults  # label figures with no weight of their serving
    grams = serving_grams(rec, cup_g, unit_g, rec['ID'])
    whole = container_grams(rec['Container type'], liquid, cup_g)
    if whole:
        held = int(rec['Can Servings']) * grams
        edible = whole * share
        # A counted serving (one apple of a 3-lb bag) cannot be sized to fit:
        # there the container holds the nearest whole number of them.
        # So do label figures, whose serving is the label's own.
        counted = (unit == 'Unit' or food is None) and int(rec['Can Servings']) == max(1, round(edible / grams))
        if abs(held - edible) > 0.05 * edible and not counted:
            faults.append(f'{rec["Can Servings"]} servings of {grams:.0f} g = {held:.0f} g, '
                          f'but the {rec["Container type"]} holds {edible:.0f} g')
    return faults


def kind_faults(rec, m, foods):
    """A plant food holds no cholesterol; what it is filled from is a plant
    food too, a table food with no cholesterol and no B12, so that it holds
    B12 only where its own food or label gives it (a fortified food)."""
    if m['Kind'] != 'plant':
        return []
    faults = []
    if float(rec['Cholesterol Grams']) > 0:
        faults.append(f'a plant food, but it carries {rec["Cholesterol Grams"]} mg cholesterol')
    for f in (part for fill in fill_foods(m, foods, rec['ID']) for part in foods_of(fill)):
        animal = [n for n in ('Cholesterol', 'B12 (Cyanocobalamin)') if (amount_of(f, n, rec['ID']) or 0) > 0]
        if animal:
            faults.append(f'a plant food filled from {f["ndb"]} {f["name"]}, which holds '
                          f'{" and ".join(animal)}: not a plant food')
    return faults


def part_faults(rec):
    return [f'"{part}" {rec[part]} is above its total "{total}" {rec[total]}'
            for part, total in PARTS.items() if float(rec[part]) > float(rec[total])]


def cmd_check():
    _, header, rows, derived, mapping, foods = derive_all()
    faults, filled = [], 0
    for r in rows:
        rec = dict(zip(header, r))
        rid = rec['ID']
        out, amounts, fills, capped, share = derived[rid]
        where = f'record {rid} ({rec["Name"]})'
        for field, text, ndb, name in fills:
            print(f'{where}: "{field}" {text} from {ndb} {name}')
        for field, figure, total in capped:
            print(f'{where}: "{field}" of the table ({figure:.3g} g) capped at its total ({total:.3g} g)')
            if 'capped' not in mapping[rid]['Note']:
                faults.append(f'{where}: the table\'s "{field}" is above its total and capped, '
                              f'and the map\'s note does not say so')
        filled += len(fills)
        for f, v in out.items():
            try:
                same = float(rec[f]) == float(v)
            except ValueError:
                same = rec[f] == v
            if not same:
                faults.append(f'{where}: "{f}" is {rec[f]}, the table gives {v}')
        for f in MINERALS_AND_VITAMINS:
            if float(rec[f]) == 0 and amounts.get(f):
                faults.append(f'{where}: "{f}" is 0, the table gives an amount')
        faults += [f'{where}: {x}' for x in weight_faults(rec, out, mapping[rid], foods, share)]
        faults += [f'{where}: {x}' for x in part_faults(rec)]
        faults += [f'{where}: {x}' for x in kind_faults(rec, mapping[rid], foods)]
    for f in faults:
        print(f, file=sys.stderr)
    if faults:
        print(f'{len(faults)} fault(s)', file=sys.stderr)
        return 1
    print(f'Table1.tsv agrees with the table for all {len(rows)} ingredients '
          f'({filled} figures filled from another food)')
    return 0


def cmd_extract(jar=None, nutrients_xml=None):
    root = os.environ.get('CRONOMETER_ROOT', '/')
    jar = jar or os.path.join(root, 'usr/share/cronometer/usda_sr24.jar')
    nutrients_xml = nutrients_xml or os.path.join(root, 'usr/share/java/cronometer.jar')
    units = {}
    if nutrients_xml.endswith('.jar'):
        with zipfile.ZipFile(nutrients_xml) as z:
            tree = ET.fromstring(z.read('nutrients.xml'))
    else:
        tree = ET.parse(nutrients_xml).getroot()
    for n in tree.iter('nutrient'):
        units[n.get('name')] = (n.get('unit') or '').replace('\u00b5', 'u')
    for name, unit in TABLE_NUTRIENTS:
        if units.get(name) != unit:
            raise Refused(f'nutrients.xml: the nutrient "{name}" has no unit "{unit}"')
    mapping = load_map()
    wanted = sorted({ndb for m in mapping.values() for ndb in referenced_foods(m)})
    names = [n for n, _ in TABLE_NUTRIENTS]
    rows, mrows = [], []
    with zipfile.ZipFile(jar) as z:
        present = set(z.namelist())
        for ndb in wanted:
            path = f'usda_sr24/{ndb}.xml'
            if path not in present:
                rid = next(i for i, m in mapping.items() if ndb in referenced_foods(m))
                raise Refused(f'record {rid}: the table has no food {ndb}')
            e = ET.fromstring(z.read(path))
            n = {x.get('name'): x.get('amount') for x in e.findall('nutrient')}
            rows.append([ndb, e.get('name')] + [number(float(n[k])) if k in n else '' for k in names])
            seen = {}
            for x in e.findall('measure'):
                # A food may list one name twice ("slice" of 28 g and of 25 g):
                # the second becomes "slice (2)" so that a mapping names one.
                name = x.get('name')
                seen[name] = seen.get(name, 0) + 1
                if seen[name] > 1:
                    name = f'{name} ({seen[name]})'
                mrows.append([ndb, number(float(x.get('amount'))), name, number(float(x.get('grams')))])
    head = [f'# {RELEASE}: the foods the starter ingredients are mapped to, amounts per 100 g',
            '# (blank = the table gives no figure). Public domain. Refresh with data/usda_seed.py extract.',
            '# unit\t' + '\t'.join(u for _, u in TABLE_NUTRIENTS)]
    mhead = [f'# {RELEASE}: household measures of the mapped foods and their weight in grams.']
    write_atomically(EXTRACT, tsv_text(head, ['NDB', 'Food'] + names, rows))
    write_atomically(MEASURES, tsv_text(mhead, ['NDB', 'Amount', 'Measure', 'Grams'], mrows))
    print(f'{len(rows)} foods and {len(mrows)} measures extracted')


def cmd_recipes(database):
    comments, header, rows = read_tsv(os.path.join(SEED, 'Entree.tsv'))
    fields = ['Calories', 'Calories from Fat'] + [f for f, *_ in FIELDS]
    con = sqlite3.connect(f'file:{database}?mode=ro', uri=True)
    got = {}
    for r in con.execute('SELECT [Entree ID], ' + ', '.join(f'[{f}]' for f in fields) + ' FROM Entree'):
        got[str(r[0])] = r[1:]
    con.close()
    for r in rows:
        if r[0] not in got:
            raise Refused(f'entree {r[0]} is not in {database}')
        for f, v in zip(fields, got[r[0]]):
            r[header.index(f)] = single_text(v) if isinstance(v, float) else str(v)
    write_atomically(os.path.join(SEED, 'Entree.tsv'), tsv_text(comments, header, rows))
    print(f'Entree.tsv: {len(rows)} recipes copied from {database}')


def main(argv):
    try:
        if len(argv) >= 2 and argv[1] == 'extract':
            cmd_extract(*argv[2:4])
        elif argv[1:] == ['write']:
            cmd_write()
        elif argv[1:] == ['check']:
            return cmd_check()
        elif len(argv) == 3 and argv[1] == 'recipes':
            cmd_recipes(argv[2])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except Refused as e:
        print(f'refused: {e}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
