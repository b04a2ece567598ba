# The engine's HTTP client reads responses with http-parser.
velko_link_archives(velko_engine PUBLIC http_parser)
