// The Windows 3.1 interfaces as this layer offers them: include this one header.
#pragma once

#include "win/types.h"
#include "win/codepage.h"
#include "win/kernel.h"
#include "win/dos.h"
#include "win/keyboard.h"
#include "win/gdi.h"
#include "win/user.h"
#include "win/commdlg.h"
#include "win/resources.h"
#include "win/startup.h"
#include "win/modules.h"
