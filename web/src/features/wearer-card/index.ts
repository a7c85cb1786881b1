export { OpenWearerCard } from "./OpenWearerCard";
