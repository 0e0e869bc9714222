#include "session/Messages.h"
