/*
 * Collects errors and warnings with their source location and prints each one as "file:line:
 * error: text". Only errors are counted; the warning count is derived from the total.
 */
#include "Diagnostics.h"

namespace coursegen {

void Diagnostics::error(const SourceRef& ref, const QString& text) {
    items_.push_back({Severity::Error, ref, text});
    ++errors_;
}

void Diagnostics::warning(const SourceRef& ref, const QString& text) {
    items_.push_back({Severity::Warning, ref, text});
}

QString Diagnostics::format(const Item& item) {
    QString where = item.ref.file;
    // A line of 0 or less is left out, as in "lessons.txt: warning: text".
    if (item.ref.line > 0) where += ':' + QString::number(item.ref.line);
    const char* kind = item.severity == Severity::Error ? "error" : "warning";
    return QStringLiteral("%1: %2: %3").arg(where, QLatin1String(kind), item.text);
}

QStringList Diagnostics::lines() const {
    QStringList out;
    for (const Item& item : items_) out << format(item);
    return out;
}

}  // namespace coursegen
