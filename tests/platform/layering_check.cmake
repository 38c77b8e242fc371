# The layer's modules include only what lies below them: base at the bottom, then
# KERNEL, DOS and KEYBOARD, then GDI, then USER, then COMMDLG, help and SHELL. A source of a
# lower module that includes a higher one (or the umbrella <windows.h>, which is USER's
# and above) fails this check, with the file and the include named.
#   cmake -DPLATFORM_DIR=<platform folder> -P layering_check.cmake
set(below_base "win/types\\.h|win/codepage\\.h")
set(below_kernel "${below_base}|base/|kernel/|win/kernel\\.h|win/modules\\.h|win/startup\\.h|win/testing\\.h")
set(below_dos "${below_base}|base/|dos/|win/dos\\.h")
set(below_keyboard "${below_base}|win/keyboard\\.h")
set(below_gdi "${below_kernel}|gdi/|win/gdi\\.h")
set(allowed_base "${below_base}|base/")
set(allowed_kernel "${below_kernel}")
set(allowed_dos "${below_dos}")
set(allowed_keyboard "${below_keyboard}")
set(allowed_gdi "${below_gdi}")

set(faults "")
foreach(module base kernel dos keyboard gdi)
    file(GLOB_RECURSE sources ${PLATFORM_DIR}/${module}/*.cpp ${PLATFORM_DIR}/${module}/*.h)
    foreach(source ${sources})
        file(STRINGS ${source} includes REGEX "^#include [\"<](windows\\.h|win/|base/|kernel/|dos/|keyboard/|gdi/|user/|commdlg/|help/|shell/|fm/)")
        foreach(line ${includes})
            string(REGEX REPLACE "^#include [\"<]([^\">]*)[\">].*" "\\1" target "${line}")
            if(NOT target MATCHES "^(${allowed_${module}})")
                file(RELATIVE_PATH relative ${PLATFORM_DIR} ${source})
                string(APPEND faults "  ${relative} includes ${target}\n")
            endif()
        endforeach()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "A module of the layer includes one above it:\n${faults}")
endif()
