#pragma once
// Where Qt may load its plugins from (platforms, themes, image formats,
// icon engines, styles, input methods and the rest): its own installation
// and the folders the user's QT_PLUGIN_PATH names, never the program folder.
// The program folder may be shared with other users who can write to it;
// a plugin put there would run as whoever starts the program.

// Before the QApplication is made: Qt adds the program folder as the
// application is made, so it is taken out here in a way that still holds
// once it is made.
void leaveProgramFolderOutOfPluginPaths();
