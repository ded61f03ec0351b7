#pragma once

#include "CourseModel.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace coursegen {

// Problems found in the sources, each with its file and line ("file:line: error: text").
// Errors stop a build; warnings are printed and the build goes on.
class Diagnostics {
  public:
    enum class Severity { Error, Warning };
    struct Item {
        Severity severity;
        SourceRef ref;
        QString text;
    };

    void error(const SourceRef& ref, const QString& text);
    void warning(const SourceRef& ref, const QString& text);

    bool hasErrors() const { return errors_ > 0; }
    int errorCount() const { return errors_; }
    int warningCount() const { return int(items_.size()) - errors_; }
    const std::vector<Item>& items() const { return items_; }

    // Every item as a line, in the order found.
    QStringList lines() const;
    static QString format(const Item& item);

  private:
    std::vector<Item> items_;
    int errors_ = 0;
};

}  // namespace coursegen
