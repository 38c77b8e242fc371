# Where an installed Lisket lies. The program and the libraries it shares with the File
# Manager extension lie in one private folder (the extension starts the program from its
# own folder, and the program registers the extension from its own), with a link in bin/;
# the help file and the desktop's files lie in the data folders. The program finds its
# data folder from its own folder, so an installed tree works under any prefix.
include(GNUInstallDirs)

set(LISKET_INSTALL_PROGRAM_DIR "lib/lisket" CACHE STRING
    "Folder of lisket, lisketfm.so and the platform library, relative to the prefix")
set(LISKET_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/lisket")

file(RELATIVE_PATH LISKET_DATA_FROM_PROGRAM_DIR
    "${CMAKE_INSTALL_PREFIX}/${LISKET_INSTALL_PROGRAM_DIR}"
    "${CMAKE_INSTALL_PREFIX}/${LISKET_INSTALL_DATA_DIR}")
