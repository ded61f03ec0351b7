/*
 * Maps field names to their cipher kind and deciphers stored texts on request. Field names match
 * without regard to case, and a value of any other field is returned unchanged.
 */
#include "store/SealedTexts.h"

SealedTexts::SealedTexts(std::vector<std::pair<QString, StoreKeys::Field>> fields,
                         StoreKeys::FieldKeys keys)
    : fields_(std::move(fields)), keys_(std::move(keys)) {
    for (const auto& field : fields_) names_ << field.first;
}

QString SealedTexts::open(const QString& field, const QString& stored) const {
    for (const auto& [name, kind] : fields_)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return StoreKeys::decipher(kind, stored, keys_);
    return stored;
}
