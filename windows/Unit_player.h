/*
 * Shows one film at a time: Play takes a local file path and the window's title.
 */
#pragma once

#include <QWidget>

namespace kolva {

struct AppContext;

// The film player window.
class TForm_Player : public QWidget
{
    Q_OBJECT
public:
    TForm_Player(AppContext &context, QWidget *parent = nullptr);

    QString filmPath;
    QString filmTitle;
    void Play(const QString &path, const QString &title);
};

} // namespace kolva
