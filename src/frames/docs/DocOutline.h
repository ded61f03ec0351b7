#pragma once

#include <QList>
#include <QString>

// The contents of a reference document table as plain data, built from its Key/Parent/List rows.
namespace DocOutline {

struct Row {
    QString key;
    QString parent;  // empty: a top-level entry
    QString caption;
};

struct Node {
    QString key;
    QString caption;
    int level = 0;  // top level 0
    QList<int> children;
};

struct Tree {
    QList<Node> nodes;  // in table order
    QList<int> roots;   // in table order
};

// Links every row to its parent through a key map. The first row of a key is the one children
// find; an entry whose parent is missing shows at the top level, and entries in a parent loop
// are cut loose at their first row, so every row appears exactly once.
Tree build(const QList<Row>& rows);

// The rows of a tree table on a database ("Key", "Parent", "List"), in table order; empty when
// the table cannot be read.
QList<Row> read(const QString& alias, const QString& table);

// The document of a title from a document table ("Title", "Data"): the first row in table
// order, or nothing (an empty text) when no row has that title.
QString document(const QString& alias, const QString& table, const QString& title);

}  // namespace DocOutline
