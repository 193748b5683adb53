#pragma once
// Fixed texts shown by more than one window.

// A database write that failed.
inline constexpr const char *kWriteFailed =
    "Error: Either the database is open (close it before writing to it), or else you have not filled out the "
    "information correctly.";

// An input box that asks for a number was cancelled.
inline constexpr const char *kNoCancel = "You cannot hit cancel.  Try again.";

// Asked when the save of the record an editor shows (%1: "ingredient",
// "spice", "entree") is refused on a way out of it other than the arrow
// buttons; No, the default, keeps it shown with what was typed.
inline constexpr const char *kLeaveUnsaved =
    "This %1 was not saved.  Leave it without saving?  Yes drops your changes to it; No keeps them here, so that "
    "you can correct them.";

// The entree editor's question when lines of the entree were written since
// it was last saved: those stay written whatever the answer.
inline constexpr const char *kLeaveUnsavedEntreeLines =
    "This entree was not saved.  Leave it without saving?  Yes drops your changes to it, except those to its lines "
    "(added, changed or deleted), which were saved as you made them; No keeps your changes here, so that you can "
    "correct them.";
