# Fails when a source includes a header of a layer above it, or of a Qt module its layer must not
# use. One row a layer: the folders it must not include, then the modules.
#   cmake -DROOT=<source dir> -P CheckLayerIncludes.cmake

set(module_Gui "QtGui/|Q(GuiApplication|Clipboard|Pixmap|Image|Icon|Color|Font|FontMetrics|Painter|PainterPath|Window|DesktopServices|Pen|Brush|Palette|KeyEvent|MouseEvent|Cursor|Screen|Drag|StandardItemModel)>")
set(module_Widgets "QtWidgets/|Q(Application|Widget|MainWindow|Dialog|Label|PushButton|Menu|ListView|AbstractItemView|StyledItemDelegate|LineEdit|ScrollArea|[HV]BoxLayout|GridLayout|ToolButton|CheckBox|ComboBox|SystemTrayIcon|Frame|Splitter|MessageBox|FileDialog|Style|StyleOption[A-Za-z]*)>")
set(module_Network "QtNetwork/|Q(Network[A-Za-z]*|Tcp[A-Za-z]*|Ssl[A-Za-z]*|HostAddress)>")
set(module_NetworkAuth "QtNetworkAuth/|QOAuth[A-Za-z0-9]*>")
set(module_Charts "QtCharts/|Q(Chart[A-Za-z]*|[A-Za-z]*Series)>")
set(module_DBus "QtDBus/|QDBus[A-Za-z]*>")
set(module_Keychain "qt6keychain/")

# layer folder | project folders it must not include | Qt modules it must not use
set(rows
  "lang|core platform online reports ui app|Gui Widgets Network NetworkAuth Charts DBus Keychain"
  "core|platform online reports ui app|Gui Widgets Network NetworkAuth Charts DBus Keychain"
  "platform|online reports ui app|Widgets Network NetworkAuth Charts"
  "online|platform reports ui app|Gui Widgets Charts DBus Keychain"
  "reports|platform online ui app|Gui Widgets Network NetworkAuth Charts DBus Keychain"
  "ui/logic|platform ui app|Widgets Charts DBus Keychain")

set(bad "")
foreach(row ${rows})
  string(REPLACE "|" ";" parts "${row}")
  list(GET parts 0 layer)
  list(GET parts 1 folders)
  list(GET parts 2 modules)
  string(REPLACE " " ";" modules "${modules}")
  string(REPLACE " " "|" folder_pattern "${folders}")
  set(patterns "(${folder_pattern})/")
  foreach(module ${modules})
    list(APPEND patterns "${module_${module}}")
  endforeach()
  file(GLOB_RECURSE files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.inc)
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      foreach(pattern ${patterns})
        if(line MATCHES "[<\"](${pattern})")
          # ui/logic may include itself.
          if(NOT (layer STREQUAL "ui/logic" AND line MATCHES "[<\"]ui/logic/"))
            string(REPLACE "${ROOT}/" "" name "${f}")
            list(APPEND bad "${name}: ${line}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(bad)
  list(REMOVE_DUPLICATES bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Includes across the layers:\n${bad}")
endif()
message(STATUS "every layer includes only what lies below it")
