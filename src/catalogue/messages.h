#pragma once
// Fixed texts shown by more than one window.

// A database write that failed.
inline constexpr const char *kWriteFailed =
    "Error: Either the database is open (close it before writing to it), or else you have not filled out the "
    "information correctly.";

// An input box that asks for a number was cancelled.
inline constexpr const char *kNoCancel = "You cannot hit cancel.  Try again.";
