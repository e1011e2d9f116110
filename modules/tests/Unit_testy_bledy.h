/*
 * Declares a stay-on-top window that adds only a constructor to QWidget.
 */
#pragma once

#include <QWidget>

namespace kolva {

struct AppContext;

class TForm_TESTY_Bledy : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_TESTY_Bledy(AppContext &context, QWidget *parent = nullptr);
};

} // namespace kolva
