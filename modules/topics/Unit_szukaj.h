#pragma once

#include <QWidget>

namespace kolva {

struct AppContext;

class TForm_Szukaj : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Szukaj(AppContext &context, QWidget *parent = nullptr);
};

} // namespace kolva
