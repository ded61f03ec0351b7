#pragma once

#include "store/StoreKeys.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Enciphered text fields of rows loaded as they are stored: a lesson opens at the speed of its
// query, and each text is deciphered the first time it is read.
class SealedTexts {
  public:
    SealedTexts(std::vector<std::pair<QString, StoreKeys::Field>> fields,
                StoreKeys::FieldKeys keys);

    const QStringList& fields() const { return names_; }
    // The plain text of a stored value of field.
    QString open(const QString& field, const QString& stored) const;

  private:
    std::vector<std::pair<QString, StoreKeys::Field>> fields_;
    QStringList names_;
    StoreKeys::FieldKeys keys_;
};
