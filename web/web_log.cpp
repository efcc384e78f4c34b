#include "web/web_log.h"

namespace web {
Q_LOGGING_CATEGORY(lcWeb, "kvalvy.web", QtInfoMsg)
}
