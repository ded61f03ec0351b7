#pragma once

#include "review/Grading.h"

#include <QString>

namespace review {

// A drill's verdict on the item it is asking.
struct ReviewVerdict {
    Source source = Source::Recall;
    QString bookAlias;  // the registry alias of the book the item comes from
    QString text;       // the item's Spanish in clear text
    VerdictFacts facts;
};

// Where drills send their verdicts so the daily review can schedule the item.
class ReviewSink {
  public:
    virtual ~ReviewSink() = default;
    virtual void verdict(const ReviewVerdict& verdict) = 0;
};

}  // namespace review
