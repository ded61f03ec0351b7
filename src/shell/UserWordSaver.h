#pragma once

#include "store/StoreKeys.h"

#include <QString>

class WorkingTable;

// Saves the current word of a word frame's working table into a group of the user word library
// ("User_Data", book "用户词库"). A word already in that group is added again only when the
// learner agrees. True when a row was added.
bool saveWordToUserLibrary(const WorkingTable& table, const QString& unit, const QString& group,
                           const StoreKeys::FieldKeys& keys);
