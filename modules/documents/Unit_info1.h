#pragma once

#include <QWidget>

namespace kolva {

struct AppContext;

class TForm_Info1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Info1(AppContext &context, QWidget *parent = nullptr);
};

} // namespace kolva
