#pragma once

#include "topicmodule.h"

namespace kolva {

// "Definicje i przykłady".
class DefinitionsModule : public TopicModule
{
    Q_OBJECT
public:
    DefinitionsModule(AppContext &context, Shell *shell, QWidget *parent = nullptr);
};

} // namespace kolva
