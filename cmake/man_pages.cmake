# The manual pages vexlor(1) and vexlor-snap(1), made by help2man from the
# programs' own --help and --version, so the two never say different things.
find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(WARNING "help2man is not installed: the manual pages are not made "
                  "(./run.sh and ./test.sh install it; or: apt-get install help2man)")
  return()
endif()

set(VEXLOR_MAN_DIR ${CMAKE_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${VEXLOR_MAN_DIR})
add_custom_command(OUTPUT ${VEXLOR_MAN_DIR}/vexlor.1
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
          "--name=viewer of four-dimensional wire-frame figures"
          --output=${VEXLOR_MAN_DIR}/vexlor.1 $<TARGET_FILE:vexlor>
  DEPENDS vexlor
  COMMENT "Writing the manual page vexlor(1)")
add_custom_command(OUTPUT ${VEXLOR_MAN_DIR}/vexlor-snap.1
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
          "--name=pictures of the Vexlor viewer without a screen"
          --output=${VEXLOR_MAN_DIR}/vexlor-snap.1 $<TARGET_FILE:vexlor-snap>
  DEPENDS vexlor-snap
  COMMENT "Writing the manual page vexlor-snap(1)")
add_custom_target(vexlor_man_pages ALL DEPENDS ${VEXLOR_MAN_DIR}/vexlor.1 ${VEXLOR_MAN_DIR}/vexlor-snap.1)
install(FILES ${VEXLOR_MAN_DIR}/vexlor.1 ${VEXLOR_MAN_DIR}/vexlor-snap.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
