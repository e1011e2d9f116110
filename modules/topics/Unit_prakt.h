#pragma once

#include "topicmodule.h"

namespace kolva {

// "Definicje i przykłady".
class TForm_PRAKT : public TopicModule
{
    Q_OBJECT
public:
    TForm_PRAKT(AppContext &context, Shell *shell, QWidget *parent = nullptr);
};

} // namespace kolva
