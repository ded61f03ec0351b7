#pragma once

#include <QString>

class Settings;

// Where produced MP3 files go: one location shared by the MP3 production and the
// read-and-translate frames (VoiceOut/OutPath), always ending with a separator.
namespace OutputLocation {

// The home folder + "Vocalo西班牙语MP3/", where an old settings file's default also lands.
QString defaultLocation();
// The stored location; a Windows drive path of an old settings file moves to the home folder.
QString stored(const Settings& settings);
void store(Settings& settings, const QString& location);

// The folder with a trailing separator (a root already has one).
QString withSeparator(const QString& folder);

// The first of parent/新建文件夹1, parent/新建文件夹2, … that does not exist.
QString newFolderPath(const QString& parent);

}  // namespace OutputLocation
