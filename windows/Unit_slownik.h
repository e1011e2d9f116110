#pragma once

#include <QWidget>

namespace kolva {

struct AppContext;
class Shell;

// The stay-on-top glossary window.
class TForm_Slownik : public QWidget
{
    Q_OBJECT
public:
    TForm_Slownik(AppContext &context, Shell *shell, QWidget *parent = nullptr);

    void ShowEntry(int id);
    int shownEntry = 0;
};

} // namespace kolva
