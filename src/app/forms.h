#pragma once
// Every window of the program, by role.
enum class FormId {
    Splash,          // main menu
    Quit,
    Help,
    LoadVideo,       // CD-drive chooser
    Cookbook,
    MultiTask,
    IngredientFinder,
    MealPlanner,     // daily meal planner
    Grocery,
    Weekly,
    Compare,
    MainEdit,        // entree editor
    AddIngredient,
    AddSpice,
    THR,             // target heart rate calculator
    You,             // weight-loss calculator
    WWW,             // online update
    Synch,
    Reconcile,
};
