#pragma once

#include "learnerstore.h"

#include <QObject>

namespace kolva {

class MessageSeam;

// Tells the learner when what they learn is not being kept: once at start when the store on disk cannot be used (or
// was damaged and set aside), and once per session when a write is lost. Each lost write also says so in the status
// bar, through notKept().
class LearnerStoreMonitor : public QObject
{
    Q_OBJECT
public:
    LearnerStoreMonitor(LearnerStore *store, MessageSeam *messages, QObject *parent = nullptr);

    // What the store met at opening, told once; call when the main window is on screen.
    void reportOpening();
    // Whether the learner has been told in this session that their progress is not kept.
    bool hasToldNotKept() const { return m_toldNotKept; }

signals:
    // Progress is not being kept, and why, for the status bar.
    void notKept(const QString &why);

private:
    void writeFailed(StoreProblem problem);

    LearnerStore *m_store;
    MessageSeam *m_messages;
    bool m_toldNotKept = false;
};

} // namespace kolva
