find_package(Qt5 5.15 REQUIRED COMPONENTS
    Core Gui Widgets Network Svg DBus WebChannel WebEngineWidgets)
find_package(Threads REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(JsonCpp REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(Nats REQUIRED IMPORTED_TARGET libnats)
pkg_check_modules(SQLite REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(Thrift REQUIRED IMPORTED_TARGET thrift)
pkg_check_modules(Xcb REQUIRED IMPORTED_TARGET xcb xcb-xinput)
pkg_check_modules(XxHash REQUIRED IMPORTED_TARGET libxxhash)

find_program(ESBUILD esbuild REQUIRED)
find_program(THRIFT_COMPILER thrift REQUIRED)
