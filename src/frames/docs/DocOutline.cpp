/*
 * Turns Key/Parent/List rows of a document table into an index-based tree and fetches single
 * documents by title, both through Query on a named database. build() maps keys to first rows,
 * links children in table order, walks down from every row without a usable parent, then breaks
 * any remaining parent loops so each row is placed once.
 */
#include "frames/docs/DocOutline.h"

#include "store/Query.h"

#include <QHash>
#include <algorithm>

namespace DocOutline {

Tree build(const QList<Row>& rows) {
    Tree tree;
    QHash<QString, int> byKey;
    for (int i = 0; i < rows.size(); ++i) {
        tree.nodes << Node{rows[i].key, rows[i].caption, 0, {}};
        // Only the first row of a repeated key goes into the map, so children attach there.
        if (!byKey.contains(rows[i].key)) byKey.insert(rows[i].key, i);
    }
    QList<int> parentOf(rows.size(), -1);
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].parent.isEmpty()) continue;
        // A parent key that matches no row gives -1, making the row a root.
        parentOf[i] = byKey.value(rows[i].parent, -1);
    }
    QList<QList<int>> childrenOf(rows.size());
    for (int i = 0; i < rows.size(); ++i)
        if (parentOf[i] >= 0) childrenOf[parentOf[i]] << i;
    QList<bool> placed(rows.size(), false);
    const auto place = [&](int root) {
        tree.roots << root;
        placed[root] = true;
        QList<int> pending{root};
        while (!pending.isEmpty()) {
            // Depth-first from the root; a child's level is its parent's plus one, and placed
            // stops a row being linked twice.
            const int at = pending.takeLast();
            for (int child : childrenOf[at]) {
                if (placed[child]) continue;
                placed[child] = true;
                tree.nodes[child].level = tree.nodes[at].level + 1;
                tree.nodes[at].children << child;
                pending << child;
            }
        }
    };
    for (int i = 0; i < rows.size(); ++i)
        if (parentOf[i] < 0) place(i);
    // What the roots never reach hangs below a parent loop: the loop is cut at its first row.
    for (int i = 0; i < rows.size(); ++i) {
        if (placed[i]) continue;
        QList<int> path;
        int at = i;
        // Rows left here have no root above them, so following parents must repeat: row 0 (key A,
        // parent B) and row 1 (key B, parent A) give path [0,1] and loop [0,1].
        while (!path.contains(at)) {
            path << at;
            at = parentOf[at];
        }
        const QList<int> loop = path.mid(path.indexOf(at));
        // The lowest index is the loop row that comes first in table order.
        place(*std::min_element(loop.begin(), loop.end()));
    }
    // Roots found in two passes: back into table order.
    std::sort(tree.roots.begin(), tree.roots.end());
    return tree;
}

QList<Row> read(const QString& alias, const QString& table) {
    QList<Row> rows;
    Query q(alias, {"select Key, Parent, List", "From " + table, "Order by rowid"});
    if (!q.open()) return rows;
    for (; !q.eof(); q.next()) rows << Row{q.text("Key"), q.text("Parent"), q.text("List")};
    return rows;
}

QString document(const QString& alias, const QString& table, const QString& title) {
    // The title is bound, never written into the statement: captions hold apostrophes.
    Query q(alias,
            {"select Data", "From " + table, "Where Title=:Param1", "Order by rowid", "Limit 1"});
    q.setParam("Param1", title);
    if (!q.open() || q.isEmpty()) return QString();
    return QString::fromUtf8(q.blob("Data"));
}

}  // namespace DocOutline
