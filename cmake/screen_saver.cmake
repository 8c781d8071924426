# Vexlor as an xscreensaver hack, where xscreensaver 6 looks for one: the
# program under libexec/xscreensaver (a link to the one in bin), its
# settings panel under share/xscreensaver/config, its manual page in
# section 6, and an entry for other screen-saver front ends under
# share/applications/screensavers. xscreensaver lists it once the user adds
# it to the programs of ~/.xscreensaver (README.md).
# The link is relative, so that the installed tree can move (a package's
# staging folder, another prefix given to cmake --install).
file(RELATIVE_PATH VEXLOR_HACK_TARGET /prefix/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver
     /prefix/${CMAKE_INSTALL_BINDIR}/vexlor)
install(CODE "
  set(hack_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver\")
  file(MAKE_DIRECTORY \"\${hack_dir}\")
  message(STATUS \"Installing: \${hack_dir}/vexlor -> ${VEXLOR_HACK_TARGET}\")
  file(CREATE_LINK \"${VEXLOR_HACK_TARGET}\" \"\${hack_dir}/vexlor\" SYMBOLIC)
")

configure_file(${PROJECT_SOURCE_DIR}/data/screen_saver/vexlor.6.in ${CMAKE_BINARY_DIR}/man/vexlor.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/man/vexlor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES ${PROJECT_SOURCE_DIR}/data/screen_saver/vexlor.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

install(FILES ${PROJECT_SOURCE_DIR}/data/screen_saver/vexlor.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications/screensavers)
