#pragma once

class QMenu;

// A menu taller than the screen scrolls, with arrows at its ends, instead of opening further
// columns beside it that run off the screen (the learner's libraries may hold hundreds of
// groups in one unit).
void makeScrollable(QMenu* menu);
