// What goes to the maker's support and comes back: tickets, shares, and the package that a share is.

export * from "./consultation";
export * from "./figures";
export * from "./privacy";
export * from "./sections";
export * from "./share";
export * from "./share-record";
export * from "./texts";
export * from "./ticket";
export * from "./ticket-draft";
export * from "./worn-choices";
