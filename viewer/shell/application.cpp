// The program-wide values of the shell.
#include "shell/application.h"

ApplicationRecord App;

void ResetApplication() {
    App = ApplicationRecord{};
}
