#pragma once

#include <QString>
#include <QStringList>

namespace kolva {

// The glossary's way back and forward, as a browser keeps it. Each list holds lines "ID=HASLO", nearest first; an
// entry may stand in them any number of times. Each list keeps its nearest kLimit lines: more than anyone walks back
// through, and the drop-down list of a button still fits on a screen.
class GlossaryHistory
{
public:
    static constexpr int kLimit = 100;

    int currentId() const { return m_currentId; }
    QString currentHeading() const { return m_currentHeading; }
    const QStringList &backHistory() const { return m_back; }
    const QStringList &forwardHistory() const { return m_forward; }
    bool canGoBack() const { return !m_back.isEmpty(); }
    bool canGoForward() const { return !m_forward.isEmpty(); }

    // A link leads to entry id: the entry shown so far goes behind, unless it is the same one or none was found, and
    // the way ahead is forgotten.
    void open(int id);
    // What was found for the entry just opened: 0 and no heading when it has no row.
    void setCurrent(int id, const QString &heading);

    // One step; false, changing nothing, when there is no step that way.
    bool back();
    bool forward();
    // Item k (0 = nearest) of a drop-down list: the entries passed over are kept on the other side, nearest to the
    // target first. Item 0 is one step.
    bool backTo(int k);
    bool forwardTo(int k);

    // The captions of the drop-down lists, in list order.
    QStringList backHeadings() const { return headings(m_back); }
    QStringList forwardHeadings() const { return headings(m_forward); }

    static QString line(int id, const QString &heading);

private:
    static QStringList headings(const QStringList &lines);
    bool step(QStringList &from, QStringList &to);
    bool jump(QStringList &from, QStringList &to, int k);

    int m_currentId = 0;
    QString m_currentHeading;
    QStringList m_back;
    QStringList m_forward;
};

} // namespace kolva
