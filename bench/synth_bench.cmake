add_executable(synth_bench synth_bench.cpp)
target_link_libraries(synth_bench PRIVATE plimo_app benchmark::benchmark)
target_compile_definitions(synth_bench PRIVATE PLIMO_CONTENT_DIR="${PLIMO_CONTENT_DIR}")
