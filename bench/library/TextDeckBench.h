#pragma once

#include <QString>

// The text table and deck part of the import benchmark (needs User_Data bound); 0 when done.
int benchTextAndDeck(const QString& folder);
