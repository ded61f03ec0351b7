#pragma once

#include "ClipMaker.h"

#include <QString>
#include <functional>
#include <vector>

namespace coursegen {

// One file the build makes: where it goes, a key of everything it is made from, the clips it
// needs and how to write it.
struct Output {
    QString path;      // absolute
    QString relative;  // for messages and the result
    QString inputKey;
    std::vector<ClipRequest> clips;
    std::function<bool(QString& error)> write;
};

// Records, per output file, the key of the inputs it was written from together with its size
// and modification time, so an unchanged rebuild can leave it alone.
class Stamps {
  public:
    Stamps(const QString& cache, const QString& out);
    bool isCurrent(const Output& o) const;
    void record(const Output& o) const;

  private:
    QString stampPath(const Output& o) const;
    QString folder_;
    QString out_;
};

}  // namespace coursegen
