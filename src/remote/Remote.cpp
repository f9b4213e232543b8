namespace brindlet {
} // namespace brindlet
