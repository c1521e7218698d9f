# What a host user installs: the add-on file with its library folder beside
# it, as the build lays them out, and plivet_host with the simulated host's
# library and the example scenarios, so that the installed host plays the
# examples with the installed add-on. `cmake --install <build> --prefix <dir>`,
# or the `package` target for the same layout as a .tar.gz.
if(NOT TARGET Plivet)
    return()
endif()

install(TARGETS plivet_host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS simhost LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS Plivet LIBRARY DESTINATION ${PLIVET_INSTALL_ADDON_DIR})
install(DIRECTORY ${PLIVET_ROOT}/zarvo_Plivet DESTINATION ${PLIVET_INSTALL_ADDON_DIR})
install(DIRECTORY ${PLIVET_ROOT}/examples/ DESTINATION ${PLIVET_INSTALL_EXAMPLES_DIR})
# What the examples' README links to, where the same relative links find it
# (scripts/check-install.sh follows every link of the installed documents).
install(FILES ${PLIVET_ROOT}/docs/glossary.md DESTINATION ${PLIVET_INSTALL_DATA_DIR}/docs)
install(FILES ${PLIVET_ROOT}/host/scenario/README.md DESTINATION ${PLIVET_INSTALL_DATA_DIR}/host/scenario)

set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_NAME Plivet)
# One package per host version: the add-on is built for one.
set(CPACK_PACKAGE_FILE_NAME Plivet-host${PLIVET_HOST_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES /build/ /\\.git/)
include(CPack)
