/*
 * Keeps a current entry between two lists of "ID=heading" strings and moves entries from one side
 * to the other. A link calls open(), which files the current entry behind, and then setCurrent(),
 * since open() itself leaves the current entry as it was. A step or jump reads its new current
 * entry from the list, so it is complete without setCurrent().
 */
#include "glossaryhistory.h"

namespace kolva {

namespace {

QString nameOf(const QString &line)
{
    return line.left(line.indexOf(QLatin1Char('=')));
}

// Cuts at the first equals sign, so a heading may hold more of them: "12=a=b" gives "a=b".
QString valueOf(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.mid(equals + 1);
}

} // namespace

QString GlossaryHistory::line(int id, const QString &heading)
{
    return QString::number(id) + QLatin1Char('=') + heading;
}

void GlossaryHistory::open(int id)
{
    // Opening the current entry again leaves both lists alone, so the way forward survives.
    if (id == m_currentId)
        return;
    if (m_currentId != 0)
        m_back.prepend(line(m_currentId, m_currentHeading));
    if (m_back.size() > kLimit)
        m_back.resize(kLimit);
    m_forward.clear();
}

void GlossaryHistory::setCurrent(int id, const QString &heading)
{
    m_currentId = id;
    m_currentHeading = heading;
}

bool GlossaryHistory::back()
{
    return step(m_back, m_forward);
}

bool GlossaryHistory::forward()
{
    return step(m_forward, m_back);
}

bool GlossaryHistory::backTo(int k)
{
    return jump(m_back, m_forward, k);
}

bool GlossaryHistory::forwardTo(int k)
{
    return jump(m_forward, m_back, k);
}

// Unlike a link, a step keeps an entry without a row: it goes to the other side as "0=".
bool GlossaryHistory::step(QStringList &from, QStringList &to)
{
    if (from.isEmpty())
        return false;
    to.prepend(line(m_currentId, m_currentHeading));
    if (to.size() > kLimit)
        to.resize(kLimit);
    const QString line = from.takeFirst();
    bool ok = false;
    m_currentId = nameOf(line).toInt(&ok);
    if (!ok)
        m_currentId = 0;
    m_currentHeading = valueOf(line);
    return true;
}

bool GlossaryHistory::jump(QStringList &from, QStringList &to, int k)
{
    // Refused before the loop, so takeFirst() cannot meet an empty list.
    if (k < 0 || k >= from.size())
        return false;
    for (int i = 0; i < k; ++i)
        to.prepend(from.takeFirst());
    return step(from, to);
}

QStringList GlossaryHistory::headings(const QStringList &lines)
{
    QStringList headings;
    headings.reserve(lines.size());
    for (const QString &line : lines)
        headings.append(valueOf(line));
    return headings;
}

} // namespace kolva
