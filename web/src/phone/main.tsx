import "@/ui/global.css";
import "./phone.css";
import "./kit/kit.css";
import { ErrorBoundary } from "@/ui/ErrorBoundary";
import { mount } from "@/ui/mount";
import { PhoneApp } from "./frame/PhoneApp";

mount(
  <ErrorBoundary text="L'écran n'a pas pu s'afficher. Vos données ne sont pas perdues.">
    <PhoneApp />
  </ErrorBoundary>,
);
