/*
 * Registers one factory per FormId with the window host; each factory creates the matching form
 * class against the shared AppState. add keeps each registration to a single line.
 */
#include "registry.h"
#include "small_forms.h"
#include "frm_splash.h"
#include "window_host.h"
#include "cookbook/frm_cookbook.h"
#include "cookbook/frm_ingredient_finder.h"
#include "cookbook/frm_multitask.h"
#include "entree_editor/frm_main_edit.h"
#include "dbtools/frm_reconcile.h"
#include "dbtools/frm_synch.h"
#include "dbtools/frm_www.h"
#include "fitness/frm_thr.h"
#include "fitness/frm_you.h"
#include "ingredient_editor/frm_add_ingredient.h"
#include "ingredient_editor/frm_add_spice.h"
#include "planner/frm_meal_planner.h"
#include "weekly/frm_weekly.h"
#include "grocery/frm_grocery_planner.h"
#include "compare/frm_compare.h"

template <typename T> static void add(WindowHost &host, FormId id)
{
    // The lambda captures nothing and builds a T from the AppState it is given, so T needs a
    // constructor that takes AppState&.
    host.registerForm(id, [](AppState &st) -> Form * { return new T(st); });
}

void registerAllForms(WindowHost &host)
{
    // Each of the 19 FormId values is registered exactly once here; the order differs from the
    // enum's order.
    add<frmSplash>(host, FormId::Splash);
    add<frmQuit>(host, FormId::Quit);
    add<frmHelp>(host, FormId::Help);
    add<frmLoadVideo>(host, FormId::LoadVideo);
    add<frmCookbook>(host, FormId::Cookbook);
    add<frmMultiTask>(host, FormId::MultiTask);
    add<frmIngredientFinder>(host, FormId::IngredientFinder);
    add<frmTHR>(host, FormId::THR);
    add<frmYou>(host, FormId::You);
    add<frmMealPlanner>(host, FormId::MealPlanner);
    add<frmWeekly>(host, FormId::Weekly);
    add<frmMainEdit>(host, FormId::MainEdit);
    add<frmWWW>(host, FormId::WWW);
    add<frmSynch>(host, FormId::Synch);
    add<frmReconcile>(host, FormId::Reconcile);
    add<frmGroceryPlanner>(host, FormId::Grocery);
    add<frmCompare>(host, FormId::Compare);
    add<frmAddIngredient>(host, FormId::AddIngredient);
    add<frmAddSpice>(host, FormId::AddSpice);
}
