#pragma once

#include <optional>
#include <string>

#include "shell/command_line.h"

// The folder the show takes its pictures from, as a screensaver's manager and its settings
// dialog hand it over, none when the working folder is meant:
// - the command line's folder, `~` or a start of `~/` taken from `home` ($HOME; left as it is
//   where that is unset or empty), as a shell would have done; after --folder, a file means the
//   folder that holds it, which is what a settings dialog's file chooser gives;
// - with no folder, for a show in a given window, xscreensaver's own image folder
//   (saverImageFolder) where it is set and can be read, else the install's demo pictures
//   (installedPictures of programFolder);
// - else none.
std::optional<std::string> pictureFolder(const CommandLine& commandLine, const char* home,
                                         const std::string& programFolder);

// The image folder of the user's xscreensaver settings: the value of `imageDirectory:` in
// home's .xscreensaver, `~` taken from home; empty where the file or the setting is missing or
// empty.
std::string saverImageFolder(const char* home);

// Where the working folder has no Image1.jpg for the named five (a show started with no folder
// from a home folder, as a launcher starts it): one line on stderr that names the folder and how
// a folder of photos is shown ("ovelin ~/Pictures"). Nothing where it has one.
void tellIfNoPicturesHere();
