#pragma once

#include <QWidget>

class QLabel;

namespace kolva {

// What a screen reader should say without the focus moving: a notification, one pixel and invisible, whose text is
// read out when it is shown. announce() shows it, or tells that it is shown again when it already is.
class Announcer : public QWidget
{
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    QString text() const;
    void announce(const QString &text);
    // Hidden and empty: nothing is said when its page comes back.
    void clear();

private:
    QLabel *m_label;
};

} // namespace kolva
