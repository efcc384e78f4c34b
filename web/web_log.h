#pragma once

#include <QLoggingCategory>

namespace web {
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
}
