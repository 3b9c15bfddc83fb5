# Installing and packaging: the binary, and for the windowed game its menu
# entry, icons, AppStream metainfo with a screenshot and the cueless(6) page.
# `cmake --install` honours --prefix and DESTDIR; `cpack` builds the .deb.
include(GNUInstallDirs)

# A game's program goes in games/, beside bin/, as Debian's policy has it.
set(CUELESS_GAMES_DIR games)
install(TARGETS cueless RUNTIME DESTINATION ${CUELESS_GAMES_DIR})

set(CUELESS_PACKAGE_MAINTAINER "Cueless maintainers <maintainers@users.noreply.c-seed-b595ac03.example>"
  CACHE STRING "The package's maintainer, as Debian writes it: Name <mail>")
# An https address of the software centre's screenshot (the menu.png the build makes, put on
# the web); none: the metainfo has no screenshot, as a file on the player's own disk is none.
set(CUELESS_SCREENSHOT_URL "" CACHE STRING "The metainfo screenshot's https address, or none")

# The licence, the changelog (with its newest entry this version, gzipped as Debian wants
# it: no name or time stamp inside) and the scenario runner's reference beside the man page.
set(doc_build_dir ${CMAKE_BINARY_DIR}/packaging/doc)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${doc_build_dir}/changelog @ONLY)
add_custom_command(OUTPUT ${doc_build_dir}/changelog.gz
  COMMAND gzip -n -9 -f -k ${doc_build_dir}/changelog
  DEPENDS ${doc_build_dir}/changelog VERBATIM)
add_custom_target(cueless_docs ALL DEPENDS ${doc_build_dir}/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${doc_build_dir}/changelog.gz ${CMAKE_SOURCE_DIR}/docs/SIM.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The desktop files are made from the game itself, so they need a build that
# runs: the sanitizer build leaves them out.
if(CUELESS_DESKTOP AND NOT CUELESS_SANITIZE)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  find_program(XVFB_RUN xvfb-run REQUIRED)
  set(data_dir ${CMAKE_BINARY_DIR}/packaging)

  # The icon at the hicolor sizes, painted from the game's own ball and cloth textures.
  set(icon_sizes 16 22 24 32 48 64 128 256 512)
  set(icon_files "")
  foreach(size ${icon_sizes})
    list(APPEND icon_files ${data_dir}/icons/${size}x${size}/apps/cueless.png)
  endforeach()
  add_executable(cueless_paint_icon ${CMAKE_SOURCE_DIR}/packaging/icon/paint_icon.cpp)
  target_link_libraries(cueless_paint_icon PRIVATE cueless_render cueless_stb)
  add_custom_command(OUTPUT ${icon_files}
    COMMAND cueless_paint_icon ${data_dir}/icons ${icon_sizes}
    DEPENDS cueless_paint_icon VERBATIM)

  # The manual page, from the text of --help and sim --help.
  set(man_page ${data_dir}/cueless.6.gz)
  add_custom_command(OUTPUT ${man_page}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/packaging/man/help_to_man.py
      $<TARGET_FILE:cueless> ${PROJECT_VERSION} ${man_page}
    DEPENDS cueless ${CMAKE_SOURCE_DIR}/packaging/man/help_to_man.py VERBATIM)

  # The software centre's screenshot: the menu, drawn by the game on a virtual display (for the
  # address CUELESS_SCREENSHOT_URL names, once it is put there).
  set(screenshot ${data_dir}/menu.png)
  set(screenshot_script ${CMAKE_SOURCE_DIR}/packaging/menu-screenshot.sim)
  add_custom_command(OUTPUT ${screenshot}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:cueless> --script ${screenshot_script}
      --screenshot ${screenshot} --frames 1 --size 1280x720
    DEPENDS cueless ${screenshot_script} VERBATIM)

  # The README's picture: a level in play (not installed).
  set(level_screenshot ${data_dir}/screenshot.png)
  set(level_script ${CMAKE_SOURCE_DIR}/packaging/level-screenshot.sim)
  add_custom_command(OUTPUT ${level_screenshot}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" $<TARGET_FILE:cueless> --script ${level_script}
      --screenshot ${level_screenshot} --frames 1 --size 960x540
    DEPENDS cueless ${level_script} VERBATIM)

  add_custom_target(cueless_desktop_data ALL DEPENDS ${icon_files} ${man_page} ${screenshot} ${level_screenshot})

  configure_file(${CMAKE_SOURCE_DIR}/packaging/cueless.desktop.in ${data_dir}/cueless.desktop @ONLY)
  install(FILES ${data_dir}/cueless.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(DIRECTORY ${data_dir}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  set(CUELESS_SCREENSHOTS "")
  if(CUELESS_SCREENSHOT_URL)
    set(CUELESS_SCREENSHOTS "<screenshots>
    <screenshot type=\"default\">
      <caption>The main menu</caption>
      <image>${CUELESS_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>")
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/packaging/cueless.metainfo.xml.in ${data_dir}/cueless.metainfo.xml @ONLY)
  install(FILES ${data_dir}/cueless.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The Debian package. Depends: the libraries the binary links against, found by
# dpkg-shlibdeps, and what the game opens at run time: the DejaVu fonts and the
# GL library (through libepoxy and SDL).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cueless)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "A single-player 3D pool game. You push your own ball over the table with the
keys or a gamepad, jump, and knock the object balls into the six pockets.
Five modes each have their own rules, clock, score, medals and records.")
set(CPACK_PACKAGE_CONTACT "${CUELESS_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
include(CPack)
