# Build settings shared by every target, carried by an interface library
# so that nothing is set globally.
add_library(zel_build_settings INTERFACE)
target_compile_options(zel_build_settings INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(zel_build_settings INTERFACE
  QT_NO_FOREACH
  QT_MESSAGELOGCONTEXT
  QT_DEPRECATED_WARNINGS
  QT_DISABLE_DEPRECATED_BEFORE=0x050F00)
if(ZEL_SANITIZE)
  target_compile_options(zel_build_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zel_build_settings INTERFACE -fsanitize=address,undefined)
endif()

# Qt headers every target uses; precompiled once per target.
set(ZEL_QT_PCH
  <QtCore/QtCore>
  <QtGui/QtGui>
  <QtWidgets/QtWidgets>)

# zel_qt_target(NAME): AUTOMOC/AUTOUIC/AUTORCC and the common settings.
function(zel_qt_target name)
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE zel_build_settings)
endfunction()
