#include "link/link_log.h"

Q_LOGGING_CATEGORY(lcLink, "kvalvy.link", QtInfoMsg)
