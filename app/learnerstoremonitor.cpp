/*
 * Turns problems of the learner store into messages and a status bar signal. reportOpening()
 * handles what was met at opening, and writeFailed() is driven by the store's own signal from
 * construction on. Both share m_toldNotKept, which limits the message box to one per session while
 * notKept() goes out every time progress is lost.
 */
#include "learnerstoremonitor.h"

#include "seams.h"

#include <QDir>

namespace kolva {

LearnerStoreMonitor::LearnerStoreMonitor(LearnerStore *store, MessageSeam *messages, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_messages(messages)
{
    connect(m_store, &LearnerStore::writeFailed, this, &LearnerStoreMonitor::writeFailed);
}

void LearnerStoreMonitor::reportOpening()
{
    const StoreProblem problem = m_store->openProblem();
    if (problem == StoreProblem::None)
        return;
    if (problem == StoreProblem::Damaged) {
        const QString aside = QDir::toNativeSeparators(m_store->setAsidePath());
        m_messages->showMessage(tr("Zapis postępu nauki był uszkodzony i nie dało się go odczytać.\n"
                                   "Odłożono go jako:\n%1\n\nPostęp nauki jest zapisywany od nowa.")
                                    .arg(aside.isEmpty() ? QDir::toNativeSeparators(m_store->path()) : aside));
        // m_toldNotKept stays false here: a new record is being kept, so a later lost write still
        // deserves its message.
        return;
    }
    const QString why = storeProblemText(problem);
    m_toldNotKept = true;
    emit notKept(why);
    m_messages->showMessage(tr("Postęp nauki (historia testów, zakładki, miejsce wznowienia) nie będzie zapisywany, "
                               "dopóki przyczyna nie zostanie usunięta: %1.\n\n"
                               "Dotychczasowy zapis pozostaje nienaruszony w pliku:\n%2\n\n"
                               "Po usunięciu przyczyny uruchom program ponownie.")
                                .arg(why, QDir::toNativeSeparators(m_store->path())));
}

void LearnerStoreMonitor::writeFailed(StoreProblem problem)
{
    const QString why = storeProblemText(problem);
    emit notKept(why);
    if (m_toldNotKept)
        return;
    // Set before the message, so that a write failing while it is open only emits notKept().
    m_toldNotKept = true;
    m_messages->showMessage(tr("Nie udało się zapisać postępu nauki: %1.\n"
                               "Postęp nauki nie będzie zapisywany, dopóki przyczyna nie zostanie usunięta.")
                                .arg(why));
}

} // namespace kolva
