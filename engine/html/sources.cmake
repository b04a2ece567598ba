# The engine's HTTP client reads responses with http-parser.
target_link_libraries(velko_engine PUBLIC http_parser)
